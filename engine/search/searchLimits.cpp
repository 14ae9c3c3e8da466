// The running search's limits and stop state.
#include "engine/search/searchLimits.h"

#include "platform/clock.h"

SearchLimits searchLimits = {};
uint32_t searchStart = 0;
std::atomic<int32_t> rootMoveIndex{0};
int32_t referenceScore = 0;
std::atomic<uint32_t> searchStatus{0};
std::atomic<uint32_t> searchControl{0};
std::atomic<uint8_t> tickFlag{0};

int32_t searchElapsedMs() { return int32_t(tickMs() - searchStart); }
