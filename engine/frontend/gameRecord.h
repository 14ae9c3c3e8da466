// The driver's record of the game and the record of the search's result.
#pragma once
#include "engine/position/board.h"

// Engine states.
constexpr int32_t NewGame = 1;
constexpr int32_t Waiting = 2;
constexpr int32_t Thinking = 3;
constexpr int32_t Pondering = 4;
constexpr int32_t GameOver = 5;
constexpr int32_t Quit = 6;
// Protocol version 2 only: an endless search of the game position that plays nothing.
constexpr int32_t Analysing = 7;

// modeFlags bits.
constexpr uint8_t forceMode = 0x01;
constexpr uint8_t ponderOn = 0x02;
constexpr uint8_t postOn = 0x04;
constexpr uint8_t computerOpponent = 0x10;
constexpr uint8_t bookActive = 0x20;

constexpr int GameMovesCapacity = 1024;
constexpr int LegalListCapacity = 200;
constexpr int32_t NoFixedMoveTime = 604800000;  // a week: no "st" in force
constexpr int InputLineBytes = 256;
constexpr int32_t DefaultMaxDepth = 64;  // the iteration limit after each new game

struct GameRecord {
    int32_t state;
    uint8_t modeFlags;
    const char* fenText;        // the position the next new game starts from
    int32_t gamePly;            // moves since the last set-up
    Move gameMoves[GameMovesCapacity];
    UndoRecord gameUndo[GameMovesCapacity];
    Move legalList[MoveListCapacity];        // legal moves of the game position
    int32_t legalCount;
    int8_t legalSide;           // whose moves legalList holds; a search never changes it
    Move ponderLegalList[MoveListCapacity];  // legal moves after the ponder move
    int32_t ponderLegalCount;
    Move pendingMove;           // received from the interface, not yet applied
    Move ponderMove;            // the reply expected after the engine's move
    int8_t resignCounter;
    int32_t engineClock;        // ms
    int32_t opponentClock;      // ms
    int32_t levelMoves;
    int32_t levelBase;          // minutes; kept, never used
    int64_t levelIncrementMs;
    int32_t fixedMoveTime;      // ms; NoFixedMoveTime means none
    int32_t maxDepth;
    int32_t protocolVersion;    // 1 until the interface announces a later one ("protover")
    int64_t nodeRate;           // "nps": the clocks count nodes at this rate; 0 = wall clock
    uint64_t nodeLimit;         // moves a search of the engine's own may make; 0 = no limit
    bool analyseMode;           // between "analyze" and "exit"
    char inputLine[InputLineBytes];
};

// The search's result as the driver reads it; the request is the search's own SearchLimits.
struct SearchRecord {
    Move bestMove;
    int32_t score;
    int32_t depth;
    int32_t elapsed;     // ms
    uint64_t nodes;
    Move pv[64];         // at most seven moves and a zero word
};

extern GameRecord gameRecord;
extern SearchRecord searchRecord;

// The built-in start text; a new game uses the book only when fenText is this very pointer.
extern const char* const builtInFenText;

// Plies of search line kept free in the key history beyond the game (Board::ply is 8 bits).
constexpr int SearchPlyReserve = 256;
// The longest game the record takes: the game plus a search line must fit the key history.
constexpr int MaxGamePlies = GameMovesCapacity - SearchPlyReserve;

// Gives the game record its start values (state NewGame, five-minute clocks, start text).
void resetGameRecord();
// True when the record cannot take another move.
inline bool gameRecordFull() { return gameRecord.gamePly >= MaxGamePlies; }
// Appends a legal move of the game position to the game; refused (false) when the record is full.
bool gameMake(Move move);
// Removes the last move of the game; nothing happens with an empty record.
void gameTakeBack();
// Recomputes legalList, legalCount and legalSide for the game position.
void refreshLegalMoves();
// The interface announced protocol version 2 or later: its conventions apply from then on.
inline bool speaksProtocol2() { return gameRecord.protocolVersion >= 2; }
