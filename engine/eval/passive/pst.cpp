// The Passive style's piece-square pairs, summed incrementally by the board.
#include "engine/eval/passive/boardFields.h"

int16_t passivePst[16][64][2];
