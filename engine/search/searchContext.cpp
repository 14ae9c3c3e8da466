// The search contexts; context 0 is the game board.
#include "engine/search/searchContext.h"

#include <cstring>

SearchContext searchContexts[ContextCount];

void clearSearchStatistics(SearchContext& context) {
    context.quiescenceCheckThreshold = 0;
    std::memset(context.killers, 0, sizeof context.killers);
    std::memset(context.history, 0, sizeof context.history);
    for (uint32_t& pair : context.cutStats) pair = 0x00010001u;  // hits 1, tries 1
}
