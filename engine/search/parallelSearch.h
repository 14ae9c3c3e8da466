// The parallel search of the MP builds: threads share the moves of principal-variation nodes
// and of the root once the first move is searched (young brothers wait). Thread 0 runs the
// driver and the root; helpers park on a gate between searches and spin idle during one.
// Compiled into the MP builds only: the SP search calls these in discarded branches alone.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/search/searchContext.h"
#include "engine/search/searchLimits.h"
#include "platform/wakeWord.h"

constexpr int MaxSearchThreads = 8;
constexpr int SplitMinDepth = 4;     // no node is shared below this depth

// One cache line each: a thread polls its own slot while others write theirs.
struct alignas(64) ThreadSlot {
    // The context this thread works on next, or none. Written under splitLock with release
    // order, so that a thread that sees its job also sees the split point it was filled from.
    std::atomic<SearchContext*> job;
    // Where the thread sleeps once a wait for a job, or for its helpers, drags on: woken by a
    // job handed to it, a helper leaving its split point, and the end of the search.
    WakeWord wake;
};

extern int32_t threadCount;                // search threads, thread 0 included
extern ThreadSlot threadSlots[MaxSearchThreads];
extern std::atomic<uint64_t> idleThreads;  // relaxed; written under splitLock. Bit 0 never set
extern std::atomic<uint64_t> freeContexts; // relaxed; written under splitLock. Pool contexts 1..63
extern SpinLock splitLock;

// Clears the bookkeeping, numbers the 64 contexts and starts threads - 1 helpers parked on
// their gate. splitRoot and splitNodes: whether root moves and interior nodes may be shared.
void initParallelSearch(int threads, int splitRoot, int splitNodes);

// Between searches: the search uses `threads` threads from now on (1..8), starting helpers
// that do not exist yet; helpers beyond the count stay parked.
void setSearchThreads(int threads);

// Search start: helpers leave their gate and spin, waiting for jobs.
void resumeHelpers();
// Search end: waits until every helper is idle and every pool context free, then parks them.
void suspendHelpers();
// Every helper idle, every pool context free and no job handed out (checked under splitLock).
bool parallelSearchIsIdle();

// The state of a principal-variation node that pvSearch offers to other threads.
struct NodeToShare {
    MovePicker* picker;
    Move* pv;                 // the node's line
    Move* searched;           // the moves searched so far
    int movesSearched;
    int best;                 // in: so far; out: the node's result after the split
    Move bestMove;            // in: so far; out: the move that last raised alpha
    int alpha;
    int beta;
    int depth;
    int parentCaptureExtended;
    int reduceQuietsOnly;
    int singleReply;
};

// Whether the thread of `context` may share a node (the root) now: the option, and whether
// the helpers add processor time (helperPayoff.h), whose windows thread 0 keeps here.
bool splitNodesAllowed(const SearchContext& context);
bool splitRootAllowed(const SearchContext& context);
inline bool anyThreadIdle() { return idleThreads.load(std::memory_order_relaxed) != 0; }

// Shares the rest of the node: answers false when refused, true when the node's moves are all
// done, with its result in node.best and node.bestMove. Unwinds instead when the node's context
// was aborted meanwhile, since its result is then incomplete.
bool trySplitNode(SearchContext& context, NodeToShare& node);

// The root's state offered to other threads after a root move.
struct RootToShare {
    int best;
    int alpha;
    int beta;
    int alphaFloor;
    int depth;
    int nextMove;   // index of the next root move to hand out
};
// Shares the remaining root moves; answers true when they have all been searched.
bool trySplitRoot(SearchContext& root, const RootToShare& state);

// Aborts the split point of `context` and every split point below it: no more moves are
// handed out, and the searches in those contexts unwind. The caller holds its spLock.
void abortTree(SearchContext& context);
// A cutoff at the split point of `context`: no more moves, and the helpers' searches below it
// are aborted, but the context itself goes on with the node's result. Needs its spLock.
void cutSplitPoint(SearchContext& context);

// The root result (rootResult.h) and the root context's node count, which helpers change under
// the root's split-point lock: a reader on another thread takes the lock around its copy. Never
// taken by a thread that already holds it.
void lockRootResult();
void unlockRootResult();

// Thread 0's periodic check; when it stops the search, every split point is aborted. The
// second then also unwinds `context`.
void stopCheck();
void stopCheckAndUnwind(SearchContext& context);
// Cuts the search in `context` back to its resume point.
[[noreturn]] void unwindContext(SearchContext& context);

// The check at every zero-window node of depth 1 or more: thread 0 runs the periodic check
// on the tick; any thread unwinds when the search stops or its context was aborted. (A
// template only so that the SP builds, whose contexts have no thread fields, never compile it.)
template <typename Context>
inline void checkStopAtNode(Context& context) {
    if (context.thread.threadIndex == 0 && tickFlag.load(std::memory_order_relaxed) != 0) {
        stopCheckAndUnwind(context);
    }
    if ((context.thread.contextIndex != 0 &&
         context.thread.split.abortFlag.load(std::memory_order_relaxed) != 0) ||
        hasControl(abortNow)) {
        unwindContext(context);
    }
}

// The root context's own abort flag, cleared before each root move and re-search.
template <typename Context>
inline void clearAbortFlag(Context& context) {
    context.thread.split.abortFlag.store(0, std::memory_order_relaxed);
}
