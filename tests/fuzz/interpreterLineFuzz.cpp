// libFuzzer target: interpreter lines (commands and moves) in one game that goes on from input to
// input, as the engine's loop would carry it: the move received is made, a new game is set up,
// the engine's turn plays the move of a one-ply search. After every line the game record must
// hold a sound board, its legal moves and a ply count within the record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/frontend/fixedDepthSearch.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/interpreter.h"
#include "engine/frontend/setPosition.h"
#include "engine/frontend/startUp.h"
#include "engine/frontend/textScan.h"
#include "engine/position/boardCheck.h"
#include "engine/position/moveGen.h"
#include "engine/search/searchContext.h"

namespace {

constexpr int LinesPerInput = 64;

bool isLegalInGame(Move move) {
    for (int i = 0; i < gameRecord.legalCount; ++i) {
        if (gameRecord.legalList[i] == move) return true;
    }
    return false;
}

void setUpNewGame() {
    setPosition(gameRecord.fenText);
    gameRecord.fenText = builtInFenText;
    gameRecord.pendingMove = NoMove;
    gameRecord.ponderMove = NoMove;
    refreshLegalMoves();
    gameRecord.state = Waiting;
}

// The engine's turn without a clock: a one-ply search, its move played. The search must leave
// the game's depth and time settings as the interface set them.
void playEngineTurn() {
    gameRecord.modeFlags &= uint8_t(~forceMode);
    if (gameRecord.legalCount <= 0) {
        gameRecord.state = GameOver;
        return;
    }
    gameRecord.state = Waiting;
    if (gameRecordFull()) return;
    const int32_t maxDepth = gameRecord.maxDepth;
    const int32_t fixedMoveTime = gameRecord.fixedMoveTime;
    searchFixedDepth(1);
    gameRecord.maxDepth = maxDepth;
    gameRecord.fixedMoveTime = fixedMoveTime;
    Move move = searchRecord.bestMove;
    if (move == NoMove || !isLegalInGame(move)) std::abort();
    gameMake(move);
    refreshLegalMoves();
}

// What the loop does between two lines.
void carryOn() {
    if (gameRecord.state == Quit) {
        // The process would end here: the next input starts a new one.
        resetGameRecord();
    }
    if (gameRecord.pendingMove != NoMove) {
        if (!isLegalInGame(gameRecord.pendingMove)) std::abort();
        gameMake(gameRecord.pendingMove);
        refreshLegalMoves();
        gameRecord.pendingMove = NoMove;
    }
    if (gameRecord.state == NewGame) setUpNewGame();
    if (gameRecord.state == Thinking) playEngineTurn();
}

void checkGame() {
    const Board& board = gameBoard();
    if (!boardIsConsistent(board)) std::abort();
    if (gameRecord.gamePly < 0 || gameRecord.gamePly > MaxGamePlies) std::abort();
    if (gameRecord.legalSide != board.sideToMove) std::abort();
    Move list[MoveListCapacity];
    if (legalMoves(board, list) != gameRecord.legalCount) std::abort();
    if (std::memchr(gameRecord.inputLine, 0, InputLineBytes) == nullptr) std::abort();
}

// One line as the engine's reader stores it: up to the line feed, cut at the buffer's end,
// trailing blanks removed.
size_t storeLine(const uint8_t* data, size_t size) {
    char* line = gameRecord.inputLine;
    std::memset(line, 0, InputLineBytes);
    size_t used = 0;
    int stored = 0;
    while (used < size) {
        char byte = char(data[used++]);
        if (stored < InputLineBytes - 1) line[stored++] = byte;
        if (byte == '\n') break;
    }
    while (stored > 0 && isBlankByte(line[stored - 1])) line[--stored] = 0;
    return used;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp(1);
    resetGameRecord();
    setUpNewGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // QUILLON_FUZZ_TRACE set: each line and the game state after it, to follow a crash input.
    static const bool trace = std::getenv("QUILLON_FUZZ_TRACE") != nullptr;
    size_t at = 0;
    for (int lines = 0; lines < LinesPerInput && (at < size || lines == 0); ++lines) {
        at += storeLine(data + at, size - at);
        if (trace) std::fprintf(stderr, "line '%s'\n", gameRecord.inputLine);
        interpretLine();
        carryOn();
        if (trace) {
            std::fprintf(stderr, "  state %d ply %d side %d legal %d flags %d\n", int(gameRecord.state),
                         int(gameRecord.gamePly), int(gameBoard().sideToMove), int(gameRecord.legalCount),
                         int(gameRecord.modeFlags));
        }
        checkGame();
    }
    return 0;
}
