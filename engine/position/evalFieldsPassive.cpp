// The Passive style's piece-square pairs, summed incrementally by the board;
// the Passive evaluation fills them at start-up.
#include "engine/position/evalFieldsPassive.h"

int16_t passivePst[16][64][2];
