// Iterative deepening: the depth limits, the single-reply limit, root ordering, the board
// left as it was, and searches that repeat exactly after a new set-up.
#include <gtest/gtest.h>

#include "engine/frontend/fixedDepthSearch.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/timeControl.h"
#include "engine/search/iterate.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchLimits.h"
#include "searchTestSupport.h"

namespace {

using searchTest::coordinates;
using searchTest::setUpGame;

const char* const OpenGame = "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq -";
// White's only move is axb3, black's only answer Kg8.
const char* const ForcedPair = "7k/6nn/8/p1p1B3/P1P5/1n6/PPp5/K1B4R w - -";

void thinkToLimit(int maxDepth) {
    gameRecord.maxDepth = maxDepth;
    gameRecord.fixedMoveTime = NoFixedMoveTime;
    think(0);
}

TEST(Iterate, DepthLimitStopsOneShortOfIt) {
    setUpGame(OpenGame);
    thinkToLimit(5);
    EXPECT_EQ(searchRecord.depth, 4);
    EXPECT_NE(searchRecord.bestMove, 0);
    setUpGame(OpenGame);
    thinkToLimit(1);  // no iteration at all
    EXPECT_EQ(searchRecord.bestMove, 0);
}

TEST(Iterate, PastTheHardLimitEvenTheFirstIterationStopsAtTheNextTick) {
    // The first iteration reaches the quiescence search straight from the root; a tick there
    // must see the clock, or a first iteration that explodes would never end in time.
    setUpGame("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    gameRecord.maxDepth = DefaultMaxDepth;
    gameRecord.fixedMoveTime = 0;  // both limits 0: already past
    tickFlag.store(1, std::memory_order_relaxed);
    think(1);
    tickFlag.store(0, std::memory_order_relaxed);
    gameRecord.fixedMoveTime = NoFixedMoveTime;
    EXPECT_EQ(searchRecord.bestMove, 0);
    EXPECT_LT(lastSearchNodes, 20u);  // not one root move searched to its end
}

TEST(Iterate, SingleRootMoveRunsThreeIterations) {
    setUpGame(ForcedPair);
    ASSERT_TRUE(gameBoard().state.inCheck);
    thinkToLimit(DefaultMaxDepth);
    EXPECT_EQ(singleReplyRoot, 1);
    EXPECT_EQ(searchRecord.depth, 3);
    EXPECT_EQ(coordinates(searchRecord.pv[0]), "a2b3");
    EXPECT_EQ(coordinates(searchRecord.pv[1]), "h8g8");
}

TEST(Iterate, BestMoveLeadsTheRootListAfterTheLastIteration) {
    setUpGame(OpenGame);
    searchFixedDepth(5);
    EXPECT_EQ(rootMoves[0], searchRecord.bestMove);
    int count = 0;
    while (rootMoves[count] != 0) ++count;
    EXPECT_EQ(count, int(searchTest::legalMoveList(gameBoard()).size()));
    for (int i = 1; i < count; ++i) EXPECT_GE(rootKeys[i - 1], rootKeys[i]);
}

TEST(Iterate, SearchRepeatsExactlyAfterANewSetUp) {
    setUpGame(OpenGame);
    uint64_t first = searchFixedDepth(6);
    Move firstMove = searchRecord.bestMove;
    // Another game in between leaves statistics, scores and caches behind.
    setUpGame("8/5pk1/6p1/3R4/7P/6P1/r4PK1/8 w - -");
    searchFixedDepth(7);
    setUpGame(OpenGame);
    EXPECT_EQ(searchFixedDepth(6), first);
    EXPECT_EQ(searchRecord.bestMove, firstMove);
}

TEST(Iterate, PositionWithoutMovesFindsNothing) {
    setUpGame("R5k1/5ppp/8/8/8/8/8/6K1 b - -");
    thinkToLimit(DefaultMaxDepth);
    EXPECT_EQ(searchRecord.bestMove, 0);
}

TEST(Iterate, SecondSearchKeepsStatisticsAndTheTable) {
    setUpGame(OpenGame);
    uint64_t cold = searchFixedDepth(6);
    uint64_t warm = searchFixedDepth(6);
    EXPECT_LT(warm, cold);  // the table and the history carry over within a game
}

}  // namespace
