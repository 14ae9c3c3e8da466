// The parallel search's threads and split points: helper start and parking, recruiting idle
// threads for a split, the jobs they run, the accounting when they leave, and aborting.
//
// Locks: splitLock before any spLock; a split point's spLock before its child contexts'
// (abortTree descends holding the parent's); nobody takes splitLock while holding an spLock.
#include "engine/search/parallelSearch.h"

#include <bit>
#include <cstring>

#include "engine/search/helperPayoff.h"
#include "engine/search/iterate.h"
#include "engine/search/searchStop.h"
#include "engine/search/splitWorker.h"
#include "platform/clock.h"
#include "platform/spinWait.h"
#include "platform/threadGate.h"
#include "platform/threads.h"

int32_t threadCount = 1;
ThreadSlot threadSlots[MaxSearchThreads];
std::atomic<uint64_t> idleThreads{0};
std::atomic<uint64_t> freeContexts{0};
SpinLock splitLock{0};

namespace {

// A pvSearch or zeroWindowSearch frame is about 5.2 KB (move lists, picker, searched list and
// line), so a line of 248 plies takes some 1.3 MB before the quiescence search adds its own.
// A waiting master can be recruited into another split point and search a second line on top
// of the first, and sanitizer builds have larger frames: 16 MiB leaves room for all of that.
// The stack is reserved, not committed; untouched pages cost nothing.
constexpr size_t HelperStackBytes = size_t(16) << 20;

constexpr uint64_t PoolMask = ~uint64_t(1);  // contexts 1..63

// Longest sleeps of a waiting thread between looks, in microseconds; every event it waits
// for wakes it sooner. Thread 0 looks at the clock's tick (every 50 ms) in between.
constexpr uint32_t MasterSleepLimit = 5000;
constexpr uint32_t HelperSleepLimit = 100000;

uint64_t startedHelpers = 0;  // helper threads that exist, as idleThreads bits
bool splitRootOption = true;
bool splitNodesOption = true;

// One per helper, open while a search runs and the helper is one of the threadCount: helpers
// beyond the count stay parked. Never destroyed: parked helpers wait on them until the process
// ends, and destroying a condition variable with waiters blocks the exit.
ThreadGate* const helperGates = new ThreadGate[MaxSearchThreads];
std::atomic<bool> searchActive{false}; // relaxed; helpers park once it is clear and they are idle

uint64_t bitOf(int index) { return uint64_t(1) << index; }

// The started helpers among the threadCount threads, as idleThreads bits.
uint64_t activeHelpers() { return startedHelpers & (bitOf(threadCount) - 1); }

// A helper that could not be started is never marked idle, so no split waits for it.
void startHelpers(int threads);
int lowestBit(uint64_t mask) { return std::countr_zero(mask); }
bool hasTwoBits(uint64_t mask) { return (mask & (mask - 1)) != 0; }

SplitPoint& splitOf(SearchContext& context) { return context.thread.split; }

// Recruits every idle thread that a free pool context allows, keeping one context for the
// master, and hands the master that context. Needs splitLock and the split point's spLock.
// Answers the master's thread number.
int assignHelpers(SearchContext& master) {
    SplitPoint& sp = splitOf(master);
    do {
        int thread = lowestBit(idleThreads.load(std::memory_order_relaxed));
        int index = lowestBit(freeContexts.load(std::memory_order_relaxed));
        SearchContext& helper = searchContexts[index];
        acquireSpinLock(splitOf(helper).spLock);
        helper.thread.owner = &master;
        helper.thread.threadIndex = thread;
        helper.thread.contextIndex = index;
        helper.thread.jobStarted.store(0, std::memory_order_relaxed);
        splitOf(helper).abortFlag.store(0, std::memory_order_relaxed);
        idleThreads.fetch_and(~bitOf(thread), std::memory_order_relaxed);
        freeContexts.fetch_and(~bitOf(index), std::memory_order_relaxed);
        sp.helperThreads.fetch_or(bitOf(thread), std::memory_order_relaxed);
        sp.childContexts |= bitOf(index);
        releaseSpinLock(splitOf(helper).spLock);
        threadSlots[thread].job.store(&helper, std::memory_order_release);
        wakeSleepers(threadSlots[thread].wake);
    } while (idleThreads.load(std::memory_order_relaxed) != 0 &&
             hasTwoBits(freeContexts.load(std::memory_order_relaxed)));

    // The master's own context is in neither mask: aborts from above reach the master through
    // the split point's flags between moves. Its own flag may be left over from the context's
    // last use and would end the master's job at once, so it starts clear.
    int index = lowestBit(freeContexts.load(std::memory_order_relaxed));
    SearchContext& own = searchContexts[index];
    own.thread.contextIndex = index;
    own.thread.threadIndex = master.thread.threadIndex;
    own.thread.owner = &master;
    own.thread.jobStarted.store(0, std::memory_order_relaxed);
    splitOf(own).abortFlag.store(0, std::memory_order_relaxed);
    freeContexts.fetch_and(~bitOf(index), std::memory_order_relaxed);
    threadSlots[master.thread.threadIndex].job.store(&own, std::memory_order_release);
    return master.thread.threadIndex;
}

// A job done (or abandoned) by `thread`, or never started: its thread and context leave the
// owner's masks, and the nodes it searched go to the owner. A job never started searched
// none: its context still holds the count of its last use, counted then already.
void leaveSplit(int thread, SearchContext& job, bool started) {
    SearchContext& owner = *job.thread.owner;
    SplitPoint& sp = splitOf(owner);
    acquireSpinLock(sp.spLock);
    if (started) owner.board.nodes += job.board.nodes;
    sp.helperThreads.fetch_and(~bitOf(thread), std::memory_order_relaxed);
    sp.childContexts &= ~bitOf(job.thread.contextIndex);
    const int master = owner.thread.threadIndex;
    releaseSpinLock(sp.spLock);
    wakeSleepers(threadSlots[master].wake);  // the master may be waiting for this helper
}

// Takes up the job handed to `thread`, unless its master took it back meanwhile.
bool startJob(ThreadSlot& slot, SearchContext& job) {
    acquireSpinLock(splitLock);
    bool mine = slot.job.load(std::memory_order_relaxed) == &job;
    if (mine) job.thread.jobStarted.store(1, std::memory_order_relaxed);
    releaseSpinLock(splitLock);
    return mine;
}

// Hints, read without splitLock: a helper of `master`'s split point has not taken up its job.
bool anyJobUnstarted(SearchContext& master) {
    uint64_t helpers = splitOf(master).helperThreads.load(std::memory_order_relaxed);
    for (; helpers != 0; helpers &= helpers - 1) {
        SearchContext* job = threadSlots[lowestBit(helpers)].job.load(std::memory_order_relaxed);
        if (job != nullptr && job->thread.jobStarted.load(std::memory_order_relaxed) == 0) return true;
    }
    return false;
}

// The split point of `master` has no move left: the helpers that have not taken up their job
// yet (a thread kept off its core by other programs, say) would only come to find it empty, so
// their jobs are taken back and the master need not wait for them. Takes splitLock.
void takeBackUnstartedJobs(SearchContext& master) {
    acquireSpinLock(splitLock);
    uint64_t helpers = splitOf(master).helperThreads.load(std::memory_order_relaxed);
    for (; helpers != 0; helpers &= helpers - 1) {
        const int thread = lowestBit(helpers);
        SearchContext* job = threadSlots[thread].job.load(std::memory_order_relaxed);
        if (job == nullptr || job->thread.owner != &master ||
            job->thread.jobStarted.load(std::memory_order_relaxed) != 0) {
            continue;
        }
        leaveSplit(thread, *job, false);
        threadSlots[thread].job.store(nullptr, std::memory_order_relaxed);
        idleThreads.fetch_or(bitOf(thread), std::memory_order_relaxed);
        freeContexts.fetch_or(bitOf(job->thread.contextIndex), std::memory_order_relaxed);
    }
    releaseSpinLock(splitLock);
}

void runJob(SearchContext& job) {
    if (splitOf(*job.thread.owner).spRootKeys != nullptr) {
        rootSplitWorker(job);
    } else {
        splitWorker(job);
    }
}

// Does the jobs handed to `thread` until the split point of `master` is finished; a helper
// (master none) until the search is over and it has no job. A master other than thread 0 is
// idle once its own job is done, so it can help other split points while it waits for its own.
void joinSplit(int thread, SearchContext* master) {
    ThreadSlot& slot = threadSlots[thread];
    Backoff backoff;
    for (;;) {
        // Taken before the looks below, so a wake that comes after them is not missed.
        const uint32_t ticket = wakeTicket(slot.wake);
        if (master != nullptr) {
            SplitPoint& sp = splitOf(*master);
            if (sp.helperThreads.load(std::memory_order_relaxed) == 0 &&
                (sp.spExhausted.load(std::memory_order_relaxed) != 0 ||
                 slot.job.load(std::memory_order_relaxed) == nullptr)) {
                break;
            }
            if (thread == 0 && tickFlag.load(std::memory_order_relaxed) != 0) stopCheck();
            if (sp.spExhausted.load(std::memory_order_relaxed) != 0 && anyJobUnstarted(*master)) {
                takeBackUnstartedJobs(*master);
                continue;
            }
        } else if (!searchActive.load(std::memory_order_relaxed) &&
                   slot.job.load(std::memory_order_relaxed) == nullptr) {
            return;
        }
        SearchContext* job = slot.job.load(std::memory_order_acquire);
        if (job == nullptr) {
            // A short spin catches a job at once; a long wait sleeps, leaving the processor
            // to the threads awaited and to the rest of the machine. Thread 0 still wakes
            // often enough to see the clock's tick.
            if (!backoffWait(backoff)) {
                sleepUntilWoken(slot.wake, ticket, thread == 0 ? MasterSleepLimit : HelperSleepLimit);
            }
            continue;
        }
        resetBackoff(backoff);
        if (!startJob(slot, *job)) continue;
        runJob(*job);
        acquireSpinLock(splitLock);
        leaveSplit(thread, *job, true);
        slot.job.store(nullptr, std::memory_order_relaxed);
        if (thread != 0) idleThreads.fetch_or(bitOf(thread), std::memory_order_relaxed);
        freeContexts.fetch_or(bitOf(job->thread.contextIndex), std::memory_order_relaxed);
        releaseSpinLock(splitLock);
    }
    // A job handed over meanwhile is given back unstarted: no move of it was taken.
    acquireSpinLock(splitLock);
    SearchContext* handed = slot.job.load(std::memory_order_relaxed);
    if (handed != nullptr) {
        leaveSplit(thread, *handed, false);
        freeContexts.fetch_or(bitOf(handed->thread.contextIndex), std::memory_order_relaxed);
    }
    slot.job.store(master, std::memory_order_relaxed);
    idleThreads.fetch_and(~bitOf(thread), std::memory_order_relaxed);
    releaseSpinLock(splitLock);
}

void helperMain(void* argument) {
    int thread = int(reinterpret_cast<intptr_t>(argument));
    for (;;) {
        gateWait(helperGates[thread]);
        joinSplit(thread, nullptr);
    }
}

bool parallelSearchIsIdleLocked() {
    // Thread 0's slot keeps the context it searched in last; only helpers' jobs count.
    bool noJob = true;
    for (int t = 1; t < threadCount; ++t) {
        noJob = noJob && threadSlots[t].job.load(std::memory_order_relaxed) == nullptr;
    }
    return idleThreads.load(std::memory_order_relaxed) == activeHelpers() &&
           freeContexts.load(std::memory_order_relaxed) == PoolMask && noJob;
}

}  // namespace

void abortTree(SearchContext& context) {
    SplitPoint& sp = splitOf(context);
    sp.spExhausted.store(1, std::memory_order_relaxed);
    sp.abortFlag.store(1, std::memory_order_relaxed);
    for (uint64_t children = sp.childContexts; children != 0; children &= children - 1) {
        SearchContext& child = searchContexts[lowestBit(children)];
        acquireSpinLock(splitOf(child).spLock);
        abortTree(child);
        releaseSpinLock(splitOf(child).spLock);
    }
}

void cutSplitPoint(SearchContext& context) {
    SplitPoint& sp = splitOf(context);
    sp.spExhausted.store(1, std::memory_order_relaxed);
    for (uint64_t children = sp.childContexts; children != 0; children &= children - 1) {
        SearchContext& child = searchContexts[lowestBit(children)];
        acquireSpinLock(splitOf(child).spLock);
        abortTree(child);
        releaseSpinLock(splitOf(child).spLock);
    }
}

void initParallelSearch(int threads, int splitRoot, int splitNodes) {
    threadCount = threads < 1 ? 1 : threads > MaxSearchThreads ? MaxSearchThreads : threads;
    splitRootOption = splitRoot != 0;
    splitNodesOption = splitNodes != 0;
    for (ThreadSlot& slot : threadSlots) slot.job.store(nullptr, std::memory_order_relaxed);
    for (int index = 0; index < ContextCount; ++index) {
        ThreadFields& fields = searchContexts[index].thread;
        fields.threadIndex = 0;
        fields.contextIndex = index;
        fields.owner = nullptr;
        fields.jobStarted.store(0, std::memory_order_relaxed);
        fields.split.spLock.store(0, std::memory_order_relaxed);
        fields.split.spExhausted.store(0, std::memory_order_relaxed);
        fields.split.abortFlag.store(0, std::memory_order_relaxed);
        fields.split.helperThreads.store(0, std::memory_order_relaxed);
        fields.split.childContexts = 0;
    }
    freeContexts.store(PoolMask, std::memory_order_relaxed);
    for (int t = 0; t < MaxSearchThreads; ++t) gateClose(helperGates[t]);
    startedHelpers = 0;
    startHelpers(threadCount);
    idleThreads.store(activeHelpers(), std::memory_order_relaxed);
}

void setSearchThreads(int threads) {
    threads = threads < 1 ? 1 : threads > MaxSearchThreads ? MaxSearchThreads : threads;
    startHelpers(threads);
    acquireSpinLock(splitLock);
    threadCount = threads;
    idleThreads.store(activeHelpers(), std::memory_order_relaxed);
    releaseSpinLock(splitLock);
}

namespace {

void startHelpers(int threads) {
    for (int t = 1; t < threads; ++t) {
        if ((startedHelpers & bitOf(t)) != 0) continue;
        if (startThread(helperMain, reinterpret_cast<void*>(intptr_t(t)), HelperStackBytes)) {
            startedHelpers |= bitOf(t);
        }
    }
}

}  // namespace

bool splitNodesAllowed(const SearchContext& context) {
    if (!splitNodesOption) return false;
    if (context.thread.threadIndex == 0) notePayoff();
    return helpersPay();
}

bool splitRootAllowed(const SearchContext& context) {
    if (!splitRootOption) return false;
    if (context.thread.threadIndex == 0) notePayoff();
    return helpersPay();
}

void resumeHelpers() {
    startPayoffWindow();
    searchActive.store(true, std::memory_order_relaxed);
    for (int t = 1; t < threadCount; ++t) gateOpen(helperGates[t]);
}

void suspendHelpers() {
    for (;;) {
        acquireSpinLock(splitLock);
        bool idle = parallelSearchIsIdleLocked();
        releaseSpinLock(splitLock);
        if (idle) break;
        sleepMs(1);
    }
    // Closed first, so a helper that sees the search over parks instead of passing again.
    for (int t = 1; t < MaxSearchThreads; ++t) gateClose(helperGates[t]);
    searchActive.store(false, std::memory_order_relaxed);
    for (int t = 1; t < MaxSearchThreads; ++t) wakeSleepers(threadSlots[t].wake);
}

bool parallelSearchIsIdle() {
    acquireSpinLock(splitLock);
    bool idle = parallelSearchIsIdleLocked();
    releaseSpinLock(splitLock);
    return idle;
}

namespace {

// Fills the context's split point with `fill` and recruits idle helpers for it, when there are
// idle helpers, a free context for each side of the split and no abort pending; answers the
// master thread, or -1 when no split happened.
template <typename Fill>
int recruitHelpers(SearchContext& context, SplitPoint& sp, Fill fill) {
    int master = -1;
    acquireSpinLock(splitLock);
    if (idleThreads.load(std::memory_order_relaxed) != 0 &&
        hasTwoBits(freeContexts.load(std::memory_order_relaxed))) {
        acquireSpinLock(sp.spLock);
        if (sp.abortFlag.load(std::memory_order_relaxed) == 0) {
            fill();
            master = assignHelpers(context);
        }
        releaseSpinLock(sp.spLock);
    }
    releaseSpinLock(splitLock);
    return master;
}

}  // namespace

bool trySplitNode(SearchContext& context, NodeToShare& node) {
    SplitPoint& sp = splitOf(context);
    const int master = recruitHelpers(context, sp, [&] {
        sp.spBeta = node.beta;
        sp.spDepth = node.depth;
        sp.spParentCaptureExtended = uint8_t(node.parentCaptureExtended);
        sp.spReduceQuietsOnly = uint8_t(node.reduceQuietsOnly);
        sp.spSingleReply = uint8_t(node.singleReply);
        sp.spExhausted.store(0, std::memory_order_relaxed);
        sp.spPv = node.pv;
        sp.spRootKeys = nullptr;
        sp.spPicker = node.picker;
        sp.spBestMove = node.bestMove;
        sp.spBest = node.best;
        sp.spAlpha = node.alpha;
        sp.spMoveCount = node.movesSearched;
        sp.spSearched = node.searched;
    });
    if (master < 0) return false;

    joinSplit(master, &context);
    // Aborted from above or stopped: the merged result misses moves, so it must not be
    // returned or stored. A cutoff here leaves the context's own flag clear.
    if (hasControl(abortNow) ||
        (context.thread.contextIndex != 0 && sp.abortFlag.load(std::memory_order_relaxed) != 0)) {
        unwindContext(context);
    }
    node.best = sp.spBest;
    node.bestMove = sp.spBestMove;
    return true;
}

bool trySplitRoot(SearchContext& root, const RootToShare& state) {
    SplitPoint& sp = splitOf(root);
    const int master = recruitHelpers(root, sp, [&] {
        sp.spBeta = state.beta;
        sp.spDepth = state.depth;
        sp.spSingleReply = uint8_t(singleReplyRoot);
        sp.spExhausted.store(0, std::memory_order_relaxed);
        sp.spBest = state.best;
        sp.spAlpha = state.alpha;
        sp.spMoveCount = state.nextMove;
        sp.spSearched = rootMoves;
        sp.spRootKeys = rootKeys;
        sp.spAlphaFloor = state.alphaFloor;
    });
    if (master < 0) return false;
    joinSplit(master, &root);
    if (hasControl(abortNow)) unwindContext(root);
    return true;
}

void lockRootResult() { acquireSpinLock(splitOf(*rootContext).spLock); }
void unlockRootResult() { releaseSpinLock(splitOf(*rootContext).spLock); }

void stopCheck() {
    bool timerTick = takeTick();
    notePayoff();
    if (!hasControl(abortNow)) periodicCheck(timerTick);
    if (hasControl(abortNow)) {
        SearchContext& root = *rootContext;
        acquireSpinLock(splitOf(root).spLock);
        abortTree(root);
        releaseSpinLock(splitOf(root).spLock);
    }
}

void stopCheckAndUnwind(SearchContext& context) {
    stopCheck();
    if (hasControl(abortNow)) unwindContext(context);
}

void unwindContext(SearchContext& context) {
    if (context.thread.contextIndex == 0) unwindSearch();
    std::longjmp(context.thread.resumePoint, 1);
}
