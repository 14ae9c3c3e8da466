// "memory" and "cores": the sizes asked for, and their application between searches.
#include "engine/frontend/engineResources.h"

#include "engine/buildConfig.h"
#include "engine/eval/evaluate.h"
#include "engine/frontend/commandLoop.h"
#include "engine/frontend/processFrame.h"
#include "engine/frontend/startOptions.h"
#include "engine/search/parallelSearch.h"
#include "engine/search/transpositionTable.h"

namespace {

constexpr int32_t MinHashsize = 1;
constexpr int32_t MaxHashsize = 12;
constexpr int32_t MinThreads = 2;
constexpr int32_t MaxThreads = 8;

// A new request overwrites the waiting one, so of several sent during a search just the last is
// applied.
int32_t pendingHashsize = 0;  // 0: no request waits
int32_t pendingThreads = 0;

// Each step of hashsize doubles the power of two: size 1 gives 2^16 + 3 entries, size 12 gives
// 2^27 + 3.
uint64_t tableBytes(int32_t hashsize) {
    return ((uint64_t(1) << (hashsize + 15)) + 3) * sizeof(HashEntry);
}

}  // namespace

int32_t hashsizeForMemory(int64_t megabytes) {
    // Must come before the cast below, which would turn a negative number into a huge budget.
    if (megabytes <= 0) return MinHashsize;
    uint64_t budget = uint64_t(megabytes) << 20;
    int32_t best = MinHashsize;
    for (int32_t size = MinHashsize; size <= MaxHashsize; ++size) {
        if (tableBytes(size) + evalCacheBytes() <= budget) best = size;
    }
    return best;
}

int32_t threadsForCores(int32_t cores, int32_t processors) {
    // The lower limit is applied again at the end because the processor cap can undo it: 4 cores
    // on 1 processor become 1, then 2. 12 cores on 6 processors become 8, then 6.
    int32_t threads = cores < MinThreads ? MinThreads : cores;
    if (threads > MaxThreads) threads = MaxThreads;
    if (threads > processors) threads = processors;
    return threads < MinThreads ? MinThreads : threads;
}

void requestMemory(int32_t megabytes) {
    pendingHashsize = hashsizeForMemory(megabytes);
    if (!searchRunning) applyResourceRequests();
}

void requestCores(int32_t cores) {
    if constexpr (!MultiThreaded) return;
    pendingThreads = threadsForCores(cores, processorCount());
    if (!searchRunning) applyResourceRequests();
}

void applyResourceRequests() {
    // A size already in force is skipped, so the table is not allocated again; the request is
    // cleared either way.
    if (pendingHashsize != 0 && pendingHashsize != startOptions.hashsize) {
        startOptions.hashsize = pendingHashsize;
        allocateHashTable(pendingHashsize);
    }
    pendingHashsize = 0;
    if constexpr (MultiThreaded) {
        if (pendingThreads != 0 && pendingThreads != startOptions.threads) {
            startOptions.threads = pendingThreads;
            setSearchThreads(pendingThreads);
        }
    }
    pendingThreads = 0;
}
