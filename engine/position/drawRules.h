// Draws by the fifty-move rule and by repetition.
#pragma once
#include "engine/search/searchContext.h"

// Search rule: one earlier occurrence (same side to move, since the last irreversible move) draws.
bool isDrawBySearchRules(const SearchContext& context);
// Driver rule: fifty moves (unless mate), or the position standing for the fourth time.
bool isDrawnGame(const SearchContext& context);
