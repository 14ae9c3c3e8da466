// The search's own limits and reports, driven through SearchLimits alone: node limits and
// the node clock stop where the count says, and every completed iteration is reported once,
// in order, with a line that starts with the reported move.
#include <gtest/gtest.h>

#include <vector>

#include "engine/search/iterate.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchLimits.h"
#include "engine/search/searchProgress.h"
#include "searchTestSupport.h"

namespace {

using searchTest::setUpGame;

const char* const Middlegame = "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq -";
const char* const Endgame = "8/5pk1/6p1/8/3K4/5PP1/8/8 w - -";
constexpr int32_t NoTime = 1000000000;  // ms: the wall clock never stops these searches

struct Report {
    SearchEvent event;
    int32_t depth;
    Move bestMove;
    Move firstOfLine;
    uint64_t nodes;
};
std::vector<Report> reports;

void record(const SearchProgress& progress) {
    reports.push_back({progress.event, progress.depth, progress.bestMove, progress.pv[0], progress.nodes});
}

void search(const char* fen, const SearchLimits& limits) {
    setUpGame(fen);
    searchLimits = limits;
    reports.clear();
    Move moves[MoveListCapacity];
    int count = legalMoves(gameBoard(), moves);
    iterate(gameContext(), moves, count);
    tickFlag.store(0, std::memory_order_relaxed);
}

SearchLimits thinking(int32_t timeMs, int maxDepth = 64) {
    SearchLimits limits{};
    limits.mode = 1;
    limits.softLimit = timeMs;
    limits.hardLimit = timeMs;
    limits.maxDepth = maxDepth;
    return limits;
}

struct NodeCase {
    const char* name;
    const char* fen;
    uint64_t limit;
};

// A check at every node of depth 1 and more, and in the quiescence search: the overshoot is
// at most the moves made between two such nodes.
constexpr uint64_t Overshoot = 400;

class NodeLimit : public testing::TestWithParam<NodeCase> {};

TEST_P(NodeLimit, StopsJustPastTheCountEvenInTheFirstIteration) {
    SearchLimits limits = thinking(NoTime);
    limits.nodeLimit = GetParam().limit;
    search(GetParam().fen, limits);
    EXPECT_GE(lastSearchNodes, GetParam().limit);
    EXPECT_LE(lastSearchNodes, GetParam().limit + Overshoot);
}

TEST_P(NodeLimit, NodeClockStopsAtTheTimeItsRateGives) {
    // 1000 nodes a second: a fixed time of N ms is a budget of N nodes. The rule that stops
    // on the first root move past the soft limit may stop a little before the hard one.
    SearchLimits limits = thinking(int32_t(GetParam().limit));
    limits.nodeRate = 1000;
    search(GetParam().fen, limits);
    EXPECT_LE(lastSearchNodes, GetParam().limit + Overshoot);
    EXPECT_GE(lastSearchNodes, GetParam().limit / 2);
    EXPECT_NE(rootBestMove, 0u);
}

TEST_P(NodeLimit, PonderingIgnoresIt) {
    SearchLimits limits = thinking(NoTime, 4);
    limits.mode = 0;
    limits.nodeLimit = 1;
    limits.nodeRate = 1;
    search(GetParam().fen, limits);
    EXPECT_EQ(rootBestDepth, 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeLimit,
                         testing::Values(NodeCase{"Tiny", Middlegame, 50},
                                         NodeCase{"Middlegame", Middlegame, 30000},
                                         NodeCase{"Endgame", Endgame, 120000}),
                         [](const testing::TestParamInfo<NodeCase>& info) { return std::string(info.param.name); });

TEST(SearchProgress, EveryCompletedIterationIsReportedOnceInOrder) {
    for (const char* fen : {Middlegame, Endgame}) {
        SearchLimits limits = thinking(NoTime, 8);
        limits.progress = record;
        search(fen, limits);
        std::vector<int32_t> depths;
        uint64_t lastNodes = 0;
        for (const Report& r : reports) {
            if (r.event != SearchEvent::IterationDone) continue;
            depths.push_back(r.depth);
            EXPECT_NE(r.bestMove, 0);
            EXPECT_EQ(r.firstOfLine, r.bestMove);
            EXPECT_GE(r.nodes, lastNodes);
            lastNodes = r.nodes;
        }
        EXPECT_EQ(depths, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7})) << fen;
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().bestMove, Move(rootBestMove));
        EXPECT_LE(reports.back().nodes, lastSearchNodes);
    }
}

TEST(SearchProgress, NewBestMovesArriveOnTheTickWithTheirLine) {
    // Ticks raised at every node: each change of the root's best result is reported at the
    // next check, so the reports name moves the root really preferred at some moment.
    SearchLimits limits = thinking(NoTime, 7);
    limits.progress = record;
    limits.nodeLimit = 1u << 30;  // keeps the check at every node
    search(Middlegame, limits);
    int newBest = 0;
    for (const Report& r : reports) {
        if (r.event != SearchEvent::NewBestMove) continue;
        ++newBest;
        EXPECT_EQ(r.firstOfLine, r.bestMove);
        EXPECT_GE(r.depth, 1);
    }
    EXPECT_GT(newBest, 0);
}

TEST(SearchProgress, NoHookNoReportAndTheSameTree) {
    SearchLimits limits = thinking(NoTime, 7);
    search(Middlegame, limits);
    uint64_t without = lastSearchNodes;
    limits.progress = record;
    search(Middlegame, limits);
    EXPECT_EQ(lastSearchNodes, without);
    EXPECT_FALSE(reports.empty());
}

}  // namespace
