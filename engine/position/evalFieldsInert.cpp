// The Inert style's piece-square pairs, summed incrementally by the board;
// the Inert evaluation fills them at start-up.
#include "engine/position/evalFieldsInert.h"

int16_t inertPst[16][64][2];
