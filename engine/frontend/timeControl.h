// Time control: the limits of a move, the driver's entry into the search and publication of the
// search's result. The stop rules that run during the search are the search's own.
#pragma once
#include <cstdint>

#include "engine/search/searchLimits.h"

// False in the developer tool's bench: the search then leaves standard input alone.
extern bool searchPollsInput;

// Computes soft and hard limits (ms) from the game record's clocks and settings.
void allocateTime(int32_t* softLimit, int32_t* hardLimit);
// Runs one search on the game board: mode 1 thinks on the engine's clock, 0 ponders.
void think(uint8_t mode);
// Copies the search's working result into the search record.
void publishResult();
// publishResult and the thinking record; the search calls it at each new best root result.
void publishIteration();
