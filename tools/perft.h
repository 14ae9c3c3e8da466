// Perft: leaf counts of the legal-move tree, with the engine's own generators, legality tests
// and make/unmake.
#pragma once
#include <cstdint>

#include "engine/position/position.h"

// Leaves of the legal-move tree of `depth` plies (at least 1) below the context's board; the
// board is left as it was.
uint64_t perftCount(Position& context, int depth);
