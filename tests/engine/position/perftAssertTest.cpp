// Perft with assertions on: make and unmake check the whole board on entry and exit at every
// node, leaves included, so a primitive that forgets a field fails here at the move that breaks
// it. Built from the position sources alone with NDEBUG undefined, for each style's fields, which
// sum the style's own piece-square tables: all zero, they could not disagree.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/buildConfig.h"
#include "engine/position/boardCheck.h"
#include "engine/position/makeMove.h"
#include "engine/position/moveGen.h"
#include "engine/position/readFen.h"
#include "engine/position/tables.h"

#ifdef NDEBUG
#error "this test needs assertions on"
#endif

// The piece-square table builders of the Passive and Inert evaluations; a build links its own.
void buildPassivePst();
void buildInertPst();

namespace {

template <Style style>
void buildStylePieceSquares() {
    if constexpr (style == Style::Passive) buildPassivePst();
    if constexpr (style == Style::Inert) buildInertPst();
}

struct PerftCase {
    const char* fen;
    int depth;
    uint64_t leaves;
};

// Castling, en passant, promotions, checks and pins within a few plies.
const PerftCase perftCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
};

// Every move is made and unmade, the last ply's too.
uint64_t countLeaves(Position& position, int depth) {
    Move list[MoveListCapacity];
    const int count = legalMoves(position.board, list);
    uint64_t leaves = 0;
    for (int i = 0; i < count; ++i) {
        UndoRecord record;
        saveState(position, record);
        makeMove(position, record, list[i], -1);
        leaves += depth > 1 ? countLeaves(position, depth - 1) : 1;
        unmakeMove(position, record, list[i]);
    }
    return leaves;
}

TEST(PerftWithAssertions, CountsEveryTreeWithTheBoardConsistentAtEveryNode) {
    buildPositionTables();
    buildStylePieceSquares<EvalStyle>();
    static Position position;
    for (const PerftCase& c : perftCases) {
        readFen(position, c.fen);
        ASSERT_TRUE(boardIsConsistent(position.board)) << c.fen;
        EXPECT_EQ(countLeaves(position, c.depth), c.leaves) << c.fen;
    }
}

}  // namespace
