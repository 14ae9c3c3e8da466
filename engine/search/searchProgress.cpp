// Progress reports: the pending new-best flag and the copy of the root result into a report.
#include "engine/search/searchProgress.h"

#include <atomic>

#include "engine/search/iterate.h"
#include "engine/search/parallelSearch.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchLimits.h"

namespace {

// Set by whichever thread found the new best; cleared by the main thread's report.
std::atomic<bool> bestMovePending{false};

void report(SearchEvent event) {
    bestMovePending.store(false, std::memory_order_relaxed);
    if (searchLimits.progress == nullptr) return;
    // A copy, so that the report stays whole while helpers go on changing the root result.
    Move line[PvLineLength];
    SearchProgress progress;
    progress.event = event;
    if constexpr (MultiThreaded) lockRootResult();
    progress.depth = int32_t(rootBestDepth);
    progress.score = rootBestScore;
    progress.bestMove = Move(rootBestMove);
    int i = 0;
    for (; i < PvLineLength - 1 && rootPv[i] != 0; ++i) line[i] = rootPv[i];
    line[i] = 0;
    if constexpr (MultiThreaded) unlockRootResult();
    progress.pv = line;
    progress.elapsedMs = searchElapsedMs();
    progress.nodes = searchNodes();
    searchLimits.progress(progress);
}

}  // namespace

void noteBestMoveChanged() { bestMovePending.store(true, std::memory_order_relaxed); }

void sendPendingBestMove() {
    if (!bestMovePending.load(std::memory_order_relaxed)) return;
    report(SearchEvent::NewBestMove);
}

void reportIterationDone() { report(SearchEvent::IterationDone); }
