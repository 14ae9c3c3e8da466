// The parallel search in process, with three threads: sharing only where the helpers add
// processor time, a refused split changes nothing, jobs
// never started are taken back without adding to the node count, a root move that beats an
// alpha raised by another thread during its search becomes the best, and searches stopped at
// random moments all end, each with every helper idle and every pool context free. QUILLON_STRESS_SEARCHES sets how many searches the stress runs (bench/
// parallelStress.sh runs 2,000); a watchdog fails the run when one of them hangs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/search/helperPayoff.h"
#include "engine/search/iterate.h"
#include "engine/search/movePicker.h"
#include "engine/search/parallelSearch.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchStop.h"
#include "engine/search/splitWorker.h"
#include "searchTestSupport.h"

namespace {

constexpr int TestThreads = 3;
constexpr int DefaultStressSearches = 200;
constexpr int WatchdogSeconds = 60;  // far beyond any search here, even under a sanitizer

const char* const stressPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
    "rnbq1rk1/ppp1ppbp/3p1np1/8/2PPP3/2N2N2/PP3PPP/R1BQKB1R w KQ -",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - -",
    "r3k2r/ppp2ppp/2n1bn2/2bqp3/8/2NP1N2/PPP1BPPP/R1BQ1RK1 w kq -",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R b - -",
    "4rrk1/pp3ppp/2p5/3p4/3P1q2/2P1R3/PP3PPP/4R1K1 w - -",
    "8/4kp2/4p1p1/3n4/3B4/4PP2/5KPP/8 w - -",
    "8/6k1/6p1/8/5Q2/6PK/5q2/8 w - -",
    "8/P6k/8/8/8/8/6p1/K7 w - -",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq -",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -",
};

class ParallelSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        searchTest::prepareEngine();
        initParallelSearch(TestThreads, 1, 1);
        alwaysShare(true);  // the splits are what these tests are about, however busy the machine
    }
};

TEST(HelperPayoff, SharesWhereTheHelpersGetProcessorsAndLooksAgainNowAndThen) {
    // Each window uses the cores that the case's machine gives in its mode, S shared (the
    // process) and A alone (thread 0), while that much of the machine's processors stands idle
    // (negative: the system does not tell). The first window is alone.
    struct Case {
        const char* machine;
        int threads;
        double sharedCores, sharedIdle;
        double aloneCores, aloneIdle;
        std::string windows;
    };
    const auto a = [](int n) { return std::string(n, 'A'); };
    const auto s = [](int n) { return std::string(n, 'S'); };
    const Case cases[] = {
        {"quiet: the helpers plainly run", 2, 1.9, 0.1, 1.0, 1.0, "A" + s(29)},
        {"quiet, the helpers waiting for work", 2, 1.1, 0.9, 1.0, 1.0, "A" + s(29)},
        {"quiet, three threads", 3, 2.5, 1.5, 1.0, 3.0, "A" + s(29)},
        // Every processor busy: sharing is looked at only after the longest lone stretch.
        {"one share for the whole program, no processor idle", 2, 0.4, 0.0, 0.4, 0.0, a(80) + "S" + a(80) + "S"},
        {"a share per thread, no processor idle", 2, 0.67, 0.0, 0.35, 0.0, a(80) + s(10) + "A" + s(10)},
        {"a share per thread, three threads", 3, 1.5, 0.2, 0.5, 0.2, a(80) + s(10) + "A" + s(10)},
        {"a processor idle only while alone", 2, 0.4, 0.0, 0.4, 0.6, "AS" + a(1) + "S" + a(1) + "S"},
        // Idle time unknown: each look that finds sharing still not paying doubles the lone stretch.
        {"one share, idle time unknown", 2, 0.4, -1, 0.4, -1, "AS" + a(20) + "S" + a(40) + "S"},
        {"one share and a little more, idle time unknown", 2, 0.45, -1, 0.4, -1, "AS" + a(20) + "S" + a(40) + "S"},
        {"a share per thread, idle time unknown", 2, 0.67, -1, 0.35, -1, "A" + s(10) + "A" + s(10) + "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        PayoffWindows windows;
        std::string seen;
        for (size_t i = 0; i < c.windows.size(); ++i) {
            seen += windows.sharing ? 'S' : 'A';
            if (windows.sharing) {
                closePayoffWindow(windows, c.sharedCores, c.sharedIdle, c.threads);
            } else {
                closePayoffWindow(windows, c.aloneCores, c.aloneIdle, c.threads);
            }
        }
        EXPECT_EQ(seen, c.windows);
    }
}

TEST_F(ParallelSearch, SplitIsRefusedWithOnlyOnePoolContextFree) {
    searchTest::setUpGame(stressPositions[0]);
    ASSERT_TRUE(parallelSearchIsIdle());
    acquireSpinLock(splitLock);
    uint64_t pool = freeContexts.load();
    freeContexts.store(uint64_t(1) << 5);
    releaseSpinLock(splitLock);

    Move line[PvLineLength] = {};
    Move searched[MoveListCapacity] = {};
    NodeToShare node{nullptr, line, searched, 1, 10, 1, 10, 50, 6, 0, 1, 0};
    EXPECT_FALSE(trySplitNode(gameContext(), node));
    EXPECT_EQ(freeContexts.load(), uint64_t(1) << 5);
    EXPECT_EQ(threadSlots[1].job.load(), nullptr);
    EXPECT_EQ(node.best, 10);

    acquireSpinLock(splitLock);
    freeContexts.store(pool);
    releaseSpinLock(splitLock);
    EXPECT_TRUE(parallelSearchIsIdle());
}

TEST_F(ParallelSearch, JobsNeverStartedAreTakenBackWithoutTheirContextsOldNodeCounts) {
    // Between searches the helpers are parked: a split now recruits both, but neither takes up
    // its job, like threads kept off their cores. Thread 0 (this one) searches every move of
    // the node itself, then must take the two jobs back instead of waiting for them, and the
    // node counts the pool contexts hold from their last use (made huge here) must not reach
    // the split node's count.
    constexpr uint64_t StaleNodes = uint64_t(1) << 40;
    for (const char* fen : {stressPositions[1], stressPositions[6], stressPositions[7]}) {
        SCOPED_TRACE(fen);
        searchTest::setUpGame(fen);
        ASSERT_TRUE(parallelSearchIsIdle());
        for (int index = 1; index < ContextCount; ++index) searchContexts[index].board.nodes = StaleNodes;
        SearchContext& node = gameContext();
        const uint64_t nodesBefore = node.board.nodes;
        MovePicker picker;
        initPicker(node, picker, 0);
        Move line[PvLineLength] = {};
        Move searched[MoveListCapacity] = {};
        NodeToShare share{&picker, line, searched, 0, -1000, 0, -1000, 1000, 5, 0, 1, 0};
        clearControl(abortNow);

        ASSERT_TRUE(trySplitNode(node, share));
        const uint64_t searchedNodes = node.board.nodes - nodesBefore;
        EXPECT_GT(searchedNodes, 0u);
        EXPECT_LT(searchedNodes, StaleNodes);
        EXPECT_GT(share.best, -1000) << "every move of the node was searched";
        EXPECT_NE(share.bestMove, 0);
        EXPECT_TRUE(parallelSearchIsIdle());
        EXPECT_EQ(node.thread.split.helperThreads.load(), 0u);
    }
}

// A root split on the game position with one move left, worked on by thread 0 in pool context
// RootJobContext, the helpers kept out (no thread idle, so nothing below splits). The root's
// alpha is `handedAlpha` when the move is taken; with `raisedAlpha` above it, "another
// thread" raises it at the first node of the move's search (thread 0's periodic check, on a
// tick set beforehand), as a finished sibling would.
constexpr int RootJobContext = 7;
constexpr int RootJobDepth = 6;
int raiseRootAlphaTo = NoScore;

int raiseRootAlphaOnPoll() {
    if (raiseRootAlphaTo != NoScore) {
        SplitPoint& sp = gameContext().thread.split;
        acquireSpinLock(sp.spLock);
        sp.spAlpha = raiseRootAlphaTo;
        sp.spBest = raiseRootAlphaTo;
        releaseSpinLock(sp.spLock);
        raiseRootAlphaTo = NoScore;
    }
    return 0;
}

struct RootJobResult {
    Move best;       // rootBestMove afterwards; 0 when the move did not become the best
    int bestScore;
    int key;         // the move's root key
    int rootAlpha;   // the split point's alpha afterwards
};

RootJobResult runRootJob(Move move, int handedAlpha, int raisedAlpha) {
    SearchContext& root = gameContext();
    SplitPoint& sp = root.thread.split;
    clearSearchStatistics(root);
    clearHashTable();
    rootMoves[0] = move;
    rootMoves[1] = 0;
    rootKeys[0] = -32767;
    rootContext = &root;
    singleReplyRoot = 0;
    rootBestMove = 0;
    rootBestScore = NoScore;
    acquireSpinLock(sp.spLock);
    sp.spBeta = MateValue;
    sp.spDepth = RootJobDepth;
    sp.spSingleReply = 0;
    sp.spExhausted.store(0);
    sp.abortFlag.store(0);
    sp.spBest = handedAlpha;
    sp.spAlpha = handedAlpha;
    sp.spAlphaFloor = handedAlpha;
    sp.spMoveCount = 0;
    sp.spSearched = rootMoves;
    sp.spRootKeys = rootKeys;
    releaseSpinLock(sp.spLock);

    SearchContext& job = searchContexts[RootJobContext];
    job.thread.owner = &root;
    job.thread.threadIndex = 0;
    job.thread.contextIndex = RootJobContext;
    job.thread.split.abortFlag.store(0);

    acquireSpinLock(splitLock);
    const uint64_t idle = idleThreads.exchange(0);
    releaseSpinLock(splitLock);
    const SearchLimits limits = searchLimits;
    searchLimits.mode = 0;  // no time limit
    searchLimits.pollInput = raiseRootAlphaOnPoll;
    searchLimits.newBestResult = nullptr;
    searchLimits.newHelperResult = nullptr;
    clearControl(abortNow);
    clearStatus(rootResearch | easyMove | timeUp);
    raiseRootAlphaTo = raisedAlpha;
    tickFlag.store(raisedAlpha != NoScore ? 1 : 0);

    rootSplitWorker(job);

    tickFlag.store(0);
    raiseRootAlphaTo = NoScore;
    searchLimits = limits;
    acquireSpinLock(splitLock);
    idleThreads.store(idle);
    releaseSpinLock(splitLock);
    sp.spRootKeys = nullptr;
    return RootJobResult{Move(rootBestMove), rootBestScore, rootKeys[0], sp.spAlpha};
}

TEST_F(ParallelSearch, RootMoveBeatingAnAlphaRaisedDuringItsSearchBecomesTheBest) {
    struct Case {
        const char* fen;
        const char* move;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e2e4"},
        {"r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq -", "b5a4"},
        {"r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - -", "a2a3"},
        {"4rrk1/pp3ppp/2p5/3p4/3P1q2/2P1R3/PP3PPP/4R1K1 w - -", "g2g3"},
        {"8/4kp2/4p1p1/3n4/3B4/4PP2/5KPP/8 w - -", "e3e4"},
        {"r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq -", "d4b5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.move);
        searchTest::setUpGame(c.fen);
        Move move = searchTest::gameMoveFromText(c.move);
        ASSERT_NE(move, 0);
        // Its score when nobody else raises the alpha.
        RootJobResult alone = runRootJob(move, -2000, NoScore);
        ASSERT_EQ(alone.best, move);
        const int score = alone.bestScore;
        const int handed = score - 300;

        // Still better than the raised alpha: searched against it and made the best. (A margin,
        // since a zero-window search prunes more than the open one that gave the score.)
        const int below = score - 40;
        RootJobResult beats = runRootJob(move, handed, below);
        EXPECT_EQ(beats.best, move);
        EXPECT_GT(beats.bestScore, below);
        EXPECT_EQ(beats.rootAlpha, beats.bestScore);
        EXPECT_EQ(beats.key, beats.bestScore);
        EXPECT_TRUE(hasStatus(rootResearch));

        // No better than the raised alpha: not the best, and keyed as a move that failed low.
        const int above = score + 40;
        RootJobResult fails = runRootJob(move, handed, above);
        EXPECT_EQ(fails.best, 0);
        EXPECT_EQ(fails.rootAlpha, above);
        EXPECT_EQ(fails.key, handed);
    }
}

// Sets the tick every couple of milliseconds, so the periodic check (and with it the stop)
// comes at many more moments than the 50-ms timer would give.
struct FastTicker {
    std::atomic<bool> running{true};
    std::thread thread{[this] {
        while (running.load()) {
            tickFlag.store(1, std::memory_order_relaxed);
            std::this_thread::sleep_for(std::chrono::microseconds(1500));
        }
    }};
    ~FastTicker() {
        running.store(false);
        thread.join();
    }
};

// Ends the process when the search count stops moving for WatchdogSeconds.
struct Watchdog {
    std::atomic<int> progress{0};
    std::atomic<bool> running{true};
    std::thread thread{[this] {
        int seen = -1;
        auto last = std::chrono::steady_clock::now();
        while (running.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            int now = progress.load();
            if (now != seen) {
                seen = now;
                last = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - last > std::chrono::seconds(WatchdogSeconds)) {
                std::fprintf(stderr, "watchdog: search %d has not ended after %d s\n", now, WatchdogSeconds);
                std::abort();
            }
        }
    }};
    ~Watchdog() {
        running.store(false);
        thread.join();
    }
};

int stressSearchCount() {
    const char* text = std::getenv("QUILLON_STRESS_SEARCHES");
    int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : DefaultStressSearches;
}

TEST_F(ParallelSearch, SearchesStoppedAtRandomMomentsLeaveEveryHelperIdle) {
    std::mt19937 random(20261216);
    Watchdog watchdog;
    FastTicker ticker;
    const int searches = stressSearchCount();
    int moved = 0;
    for (int search = 0; search < searches; ++search) {
        // A position: one of the list, then up to a dozen random moves.
        searchTest::setUpGame(stressPositions[random() % std::size(stressPositions)]);
        int walk = int(random() % 13);
        for (int ply = 0; ply < walk; ++ply) {
            std::vector<Move> moves = searchTest::legalMoveList(gameBoard());
            if (moves.empty()) break;
            ASSERT_TRUE(gameMake(moves[random() % moves.size()]));
        }
        // Time stops land wherever the search is; some searches reach their depth first.
        gameRecord.fixedMoveTime = 2 + int32_t(random() % 120);
        gameRecord.maxDepth = random() % 8 == 0 ? 6 + int32_t(random() % 4) : 64;
        std::vector<Move> legal = searchTest::legalMoveList(gameBoard());
        think(1);
        watchdog.progress.store(search + 1);
        ASSERT_TRUE(parallelSearchIsIdle()) << "search " << search;
        EXPECT_EQ(idleThreads.load() & 1, 0u) << "thread 0 is never idle";
        // A stop that lands before the first root move is searched (a starved machine) leaves
        // no move, and the front end then plays the first legal one; a move found is legal.
        if (searchRecord.bestMove != 0) {
            EXPECT_NE(std::find(legal.begin(), legal.end(), searchRecord.bestMove), legal.end())
                << "search " << search;
            ++moved;
        }
    }
    EXPECT_GT(moved, 0);
}

}  // namespace
