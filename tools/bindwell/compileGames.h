// The compiler's pass over a PGN file: reads each game, replays it with the engine's
// legal-move generator and adds the opening of every sound game to the tree; every game it
// cannot use is counted and handed to a report with where and why.
#pragma once
#include <cstdint>
#include <string>

#include "tools/bindwell/bookTree.h"
#include "tools/bindwell/pgnReader.h"

struct CompileSettings {
    int plyLimit;          // plies of each game that enter the book
    bool checkToLimit;     // check moves only up to plyLimit; a bad move past it keeps the game
};

struct CompileCounts {
    uint64_t gamesRead;
    uint64_t gamesUsed;
    uint64_t illegalMove;    // a move that is not legal, ambiguous, unreadable or a null move
    uint64_t setUpOrVariant; // starts from another position, or is not standard chess
    uint64_t withoutMoves;
    uint64_t unclosed;       // a comment or variation never closed cut the game short
};

enum class SkipReason : uint8_t {
    SetUp, Variant, NoMoves, UnclosedComment, UnclosedVariation, NullMove, NotAMove, NoLegalMove, AmbiguousMove
};

// One game left out: its number in the file (from 1), where and why.
struct SkippedGame {
    uint64_t game;
    uint64_t line;      // the faulty move, the unclosed brace or parenthesis, else the game's start
    SkipReason reason;
    int ply;            // the faulty move's ply from 0, else -1
    const char* move;   // the faulty move's token, else ""
    const char* variant;
};

// "game 35, line 1234: 12...Nxe5 is not a legal move" and the like.
std::string describeSkippedGame(const SkippedGame& skipped);

using CompileProgress = void (*)(const PgnReader& reader, const CompileCounts& counts);
using SkipReport = void (*)(const SkippedGame& skipped);
constexpr uint64_t ProgressEveryGames = 4096;

// Reads games until the end of the input; the first `plyLimit` plies of each sound game go
// into `tree`, a line ending before an under-promotion (the book stores squares alone and is
// played as a queen promotion). Every move of a game is checked (up to PgnMaxMoveTokens, or
// up to the ply limit with checkToLimit), and a game is skipped at its first move that is
// not legal. `progress`, when given, is called every ProgressEveryGames games; `report` for
// every skipped game.
void compileGames(PgnReader& reader, const CompileSettings& settings, BookTree& tree, CompileCounts& counts,
                  CompileProgress progress = nullptr, SkipReport report = nullptr);
