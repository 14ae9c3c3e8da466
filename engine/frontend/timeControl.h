// Time control: the limits of a move, the driver's entry into the search, publication and
// the periodic check.
#pragma once
#include <cstdint>

// Computes soft and hard limits (ms) from the game record's clocks and settings.
void allocateTime(int32_t* softLimit, int32_t* hardLimit);
// Runs one search on the game board: mode 1 thinks on the engine's clock, 0 ponders.
void think(uint8_t mode);
