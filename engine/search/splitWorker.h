// The jobs of the parallel search: searching the moves of a shared node, or of the shared
// root, in a pool context. Each returns when its split point has no move left for it, was
// aborted, or the search stops; a search abandoned inside it unwinds to its start.
#pragma once
#include "engine/search/searchContext.h"

void splitWorker(SearchContext& context);
void rootSplitWorker(SearchContext& context);
