// The root search's working result.
#include "engine/search/rootResult.h"

uint32_t rootBestMove = 0;
int32_t rootBestScore = 0;
uint32_t rootBestDepth = 0;
Move rootPv[PvLineLength] = {};
