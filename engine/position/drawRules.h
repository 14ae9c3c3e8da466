// Draws by the fifty-move rule and by repetition.
#pragma once
#include "engine/position/position.h"

// Search rule: one earlier occurrence (same side to move, since the last irreversible move) draws.
bool isDrawBySearchRules(const Position& context);
// Driver rule: fifty moves (unless mate), or the position standing for the fourth time.
bool isDrawnGame(const Position& context);
