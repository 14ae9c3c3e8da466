// The compiler's pass over a PGN file: reads each game, replays it with the engine's
// legal-move generator and adds the opening of every sound game to the tree.
#pragma once
#include <cstdint>

#include "tools/bindwell/bookTree.h"
#include "tools/bindwell/pgnReader.h"

struct CompileCounts {
    uint64_t gamesRead;
    uint64_t gamesUsed;
    uint64_t illegalMove;    // a move that is not legal, ambiguous, unreadable or a null move
    uint64_t setUpOrVariant; // starts from another position, or is not standard chess
    uint64_t withoutMoves;
};

using CompileProgress = void (*)(const PgnReader& reader, const CompileCounts& counts);
constexpr uint64_t ProgressEveryGames = 4096;

// Reads games until the end of the input; the first `plyLimit` plies of each sound game go
// into `tree`. Every move of a game is checked (up to PgnMaxMoveTokens), and a game is
// skipped at its first move that is not legal. `progress`, when given, is called every
// ProgressEveryGames games.
void compileGames(PgnReader& reader, int plyLimit, BookTree& tree, CompileCounts& counts,
                  CompileProgress progress = nullptr);
