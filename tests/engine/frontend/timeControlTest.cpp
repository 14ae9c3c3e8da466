// Time control: the limits from the clocks, the periodic check, the end-of-iteration rules
// and the score-drop bookkeeping at each new best result.
#include <gtest/gtest.h>

#include <climits>

#include "../search/searchTestSupport.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/timeControl.h"
#include "engine/search/iterate.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchStop.h"
#include "platform/clock.h"

namespace {

struct ClockCase {
    const char* name;
    int32_t engineClock, levelMoves, levelIncrement, fixedMoveTime, gamePly;
    bool ponder;
    int32_t soft, hard;
};

// The hard limit is half the planned time, but never more than three times the soft limit; a
// clock under two seconds keeps half of itself back instead of one second.
const ClockCase clockCases[] = {
    {"st 10", 300000, 40, 0, 10000, 0, false, 10000, 10000},
    {"st 10 on a short clock", 500, 0, 0, 10000, 0, true, 10000, 10000},
    {"40 moves, first move", 300000, 40, 0, NoFixedMoveTime, 0, false, 9343, 28029},
    {"40 moves, pondering", 300000, 40, 0, NoFixedMoveTime, 0, true, 11678, 35034},
    {"40 moves, after 35", 300000, 40, 0, NoFixedMoveTime, 70, false, 59800, 149500},
    {"increment 12", 120000, 0, 12, NoFixedMoveTime, 0, false, 15689, 47067},
    {"sudden death", 300000, 0, 0, NoFixedMoveTime, 0, false, 10310, 30930},
    {"sudden death, 10 s, pondering", 10000, 0, 0, NoFixedMoveTime, 0, true, 387, 1161},
    {"under two seconds", 1500, 0, 0, NoFixedMoveTime, 0, false, 25, 75},
    {"under a second", 900, 0, 0, NoFixedMoveTime, 0, false, 15, 45},
    {"empty clock", 0, 0, 0, NoFixedMoveTime, 0, false, 0, 0},
    {"negative clock", -5000, 0, 2, NoFixedMoveTime, 0, false, 0, 0},
    {"negative st is none", 300000, 0, 0, -1000, 0, false, 10310, 30930},
    {"last move of a period", 60000, 40, 0, NoFixedMoveTime, 78, false, 59000, 29500},
    {"last move of a period, short clock", 1200, 40, 0, NoFixedMoveTime, 78, false, 600, 300},
    {"huge increment", INT32_MAX, 0, INT32_MAX, NoFixedMoveTime, 0, true, INT32_MAX - 1000, INT32_MAX - 1000},
};

TEST(TimeControl, AllocatesTimeFromTheClocks) {
    searchTest::prepareEngine();
    for (const ClockCase& c : clockCases) {
        gameRecord.engineClock = c.engineClock;
        gameRecord.levelMoves = c.levelMoves;
        gameRecord.levelIncrementMs = int64_t(c.levelIncrement) * 1000;
        gameRecord.fixedMoveTime = c.fixedMoveTime;
        gameRecord.gamePly = c.gamePly;
        gameRecord.modeFlags = c.ponder ? ponderOn : 0;
        int32_t soft = -1, hard = -1;
        allocateTime(&soft, &hard);
        EXPECT_EQ(soft, c.soft) << c.name;
        EXPECT_EQ(hard, c.hard) << c.name;
    }
    gameRecord.modeFlags = 0;
    gameRecord.gamePly = 0;
}

// A search that started `elapsedMs` ago, thinking on its own clock.
class SearchClock : public ::testing::Test {
protected:
    void SetUp() override {
        searchTest::setUpGame("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
        searchStatus = 0;
        searchControl = 0;
        rootMoveIndex = 0;
        referenceScore = 0;
        rootContext = &gameContext();
        searchLimits = SearchLimits{};
        searchLimits.mode = 1;
        searchLimits.softLimit = 1000;
        searchLimits.hardLimit = 4000;
        searchLimits.newBestResult = publishIteration;
        // Two root moves far apart unless a test says otherwise.
        rootMoves[0] = searchTest::gameMoveFromText("e2e4");
        rootMoves[1] = searchTest::gameMoveFromText("d2d4");
        rootMoves[2] = 0;
        rootKeys[0] = 20;
        rootKeys[1] = 10;
    }
    static void startedAgo(uint32_t elapsedMs) { searchStart = tickMs() - elapsedMs; }
};

TEST_F(SearchClock, WithoutACompletedIterationOnlyTheHardLimitStops) {
    startedAgo(2000);  // past the soft limit
    periodicCheck(true);
    EXPECT_TRUE(hasStatus(timeUp));
    EXPECT_FALSE(hasControl(abortNow));
    startedAgo(4000);  // the hard limit: a first iteration that runs this long is cut too
    periodicCheck(true);
    EXPECT_TRUE(hasControl(abortNow));
    clearControl(abortNow);
    clearStatus(timeUp);
    startedAgo(2000);
    setControl(iterationDone);
    periodicCheck(true);
    EXPECT_TRUE(hasControl(abortNow));
}

TEST_F(SearchClock, SoftLimitCutsOnlyOnTheFirstRootMoveOfAStableSearch) {
    setControl(iterationDone);
    startedAgo(1500);
    rootMoveIndex = 3;
    periodicCheck(true);
    EXPECT_FALSE(hasStatus(timeUp));
    rootMoveIndex = 0;
    setStatus(droppedLastIteration);
    periodicCheck(true);
    EXPECT_FALSE(hasStatus(timeUp));
    clearStatus(droppedLastIteration);
    periodicCheck(true);
    EXPECT_TRUE(hasStatus(timeUp));
    EXPECT_TRUE(hasControl(abortNow));
}

TEST_F(SearchClock, PonderingIgnoresTheClock) {
    setControl(iterationDone);
    searchLimits.mode = 0;
    startedAgo(100000);
    periodicCheck(true);
    EXPECT_FALSE(hasStatus(timeUp));
    EXPECT_FALSE(endOfIterationStops(5));
}

TEST_F(SearchClock, EasyMoveAfterAFifthOfTheSoftLimit) {
    rootKeys[0] = 300;  // 150 or more ahead of the second move
    startedAgo(150);
    EXPECT_FALSE(endOfIterationStops(1));
    EXPECT_TRUE(hasStatus(easyMove));
    EXPECT_TRUE(hasControl(iterationDone));
    startedAgo(250);  // past 1000 * 51 / 256
    EXPECT_TRUE(endOfIterationStops(2));
}

TEST_F(SearchClock, RecaptureIsAnEasyMove) {
    gameContext().board.state.captureSquare = int8_t(moveTo(rootMoves[0]));
    startedAgo(0);
    endOfIterationStops(1);
    EXPECT_TRUE(hasStatus(easyMove));
}

TEST_F(SearchClock, NoNewIterationPastSixtyPercentUnlessInDoubt) {
    startedAgo(700);  // past 1000 * 154 / 256, before the soft limit
    setStatus(rootResearch);
    EXPECT_FALSE(endOfIterationStops(1));
    EXPECT_FALSE(hasStatus(easyMove));
    clearStatus(rootResearch);
    EXPECT_TRUE(endOfIterationStops(2));
}

TEST_F(SearchClock, ADroppedScoreBuysTimePastTheSoftLimit) {
    rootBestDepth = 4;
    rootBestScore = -30;
    referenceScore = 40;
    setStatus(timeUp | easyMove);
    noteNewBestResult();
    EXPECT_TRUE(hasStatus(scoreDropped));
    EXPECT_FALSE(hasStatus(timeUp | easyMove));
    startedAgo(1200);
    EXPECT_FALSE(endOfIterationStops(4));  // the iteration ended dropped
    EXPECT_TRUE(hasStatus(droppedLastIteration));
    EXPECT_FALSE(hasStatus(scoreDropped));
    EXPECT_EQ(referenceScore, -30);
    rootBestScore = -20;
    noteNewBestResult();
    EXPECT_FALSE(hasStatus(scoreDropped));
    EXPECT_TRUE(endOfIterationStops(5));
}

TEST_F(SearchClock, AbortStopsAtOnce) {
    setControl(abortNow);
    EXPECT_TRUE(endOfIterationStops(3));
    EXPECT_FALSE(hasControl(iterationDone));
}

TEST(Think, TheGameRecordsNodeRateAndNodeLimitReachTheSearch) {
    // Limits of a day: only the node counts can end these searches.
    const struct {
        int32_t version;       // the node clock is a protocol-2 command
        int64_t nodeRate;
        uint64_t nodeLimit;
        int32_t fixedMs;
        uint64_t expected;     // the node count the search must reach and not pass by much
    } cases[] = {
        {1, 0, 4000, 86400000, 4000},
        {2, 0, 25000, 86400000, 25000},
        {2, 1000, 0, 30000, 30000},   // 30 s at 1000 nodes a second
        {2, 100, 0, 200000, 20000},
    };
    for (const auto& c : cases) {
        searchTest::setUpGame("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq -");
        gameRecord.protocolVersion = c.version;
        gameRecord.nodeRate = c.nodeRate;
        gameRecord.nodeLimit = c.nodeLimit;
        gameRecord.fixedMoveTime = c.fixedMs;
        gameRecord.maxDepth = DefaultMaxDepth;
        think(1);
        EXPECT_LE(lastSearchNodes, c.expected + 400) << c.expected;
        EXPECT_GE(lastSearchNodes, c.nodeLimit != 0 ? c.expected : c.expected / 2) << c.expected;
        EXPECT_NE(searchRecord.bestMove, 0);
    }
    gameRecord.protocolVersion = 1;
    gameRecord.nodeRate = 0;
    gameRecord.nodeLimit = 0;
    gameRecord.fixedMoveTime = NoFixedMoveTime;
}

}  // namespace
