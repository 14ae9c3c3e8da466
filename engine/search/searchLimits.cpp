// The running search's limits and stop state.
#include "engine/search/searchLimits.h"

#include "engine/search/iterate.h"
#include "platform/clock.h"

// Holds the state the stop rules read and turns ticks or nodes into elapsed milliseconds.
SearchLimits searchLimits = {};
uint32_t searchStart = 0;
std::atomic<int32_t> rootMoveIndex{0};
int32_t referenceScore = 0;
std::atomic<uint32_t> searchStatus{0};
std::atomic<uint32_t> searchControl{0};
std::atomic<uint8_t> tickFlag{0};

// The unsigned difference stays right when the tick count wraps.
int32_t searchElapsedMs() { return int32_t(tickMs() - searchStart); }

int64_t searchClockMs() {
    if (searchLimits.nodeRate <= 0) return searchElapsedMs();
    // 20000 nodes at 500000 a second give 40 ms.
    return int64_t(searchNodes() * 1000 / uint64_t(searchLimits.nodeRate));
}

bool searchCountsNodes() {
    return searchLimits.mode == 1 && (searchLimits.nodeRate > 0 || searchLimits.nodeLimit != 0);
}
