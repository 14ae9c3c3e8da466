// The engine's opening-book probe.
#pragma once
#include "engine/position/types.h"

// A book move for the game position, matched against the game's legal moves; 0 for none.
Move probeBook();
