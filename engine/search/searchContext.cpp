// The search contexts; context 0 is the game board.
#include "engine/search/searchContext.h"

SearchContext searchContexts[ContextCount];
