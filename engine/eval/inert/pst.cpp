// The Inert style's piece-square pairs, summed incrementally by the board.
#include "engine/eval/inert/boardFields.h"

int16_t inertPst[16][64][2];
