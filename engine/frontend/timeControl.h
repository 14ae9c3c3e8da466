// Time control: the limits of a move, the driver's entry into the search and publication of the
// search's result. The stop rules that run during the search are the search's own.
#pragma once
#include <cstdint>

#include "engine/search/searchLimits.h"

// False in the developer tool's bench: the search then leaves standard input alone.
extern bool searchPollsInput;

// What the time rules read: the engine's clock and the control it plays under.
struct ClockReading {
    int64_t clockMs;        // the engine's remaining time
    int64_t movesLeft;      // moves to play before the clock is refilled; 0: no such period
    int64_t incrementMs;    // added after each move
    bool ponder;            // the engine ponders: the opponent's time is expected to be used too
    int32_t fixedMoveTime;  // ms per move; NoFixedMoveTime (or more, or negative) means none
};

// Soft and hard limits (ms) of a move under `clock`.
void clockLimits(const ClockReading& clock, int32_t* softLimit, int32_t* hardLimit);
// Computes soft and hard limits (ms) from the game record's clocks and settings.
void allocateTime(int32_t* softLimit, int32_t* hardLimit);
// Runs one search on the game board: mode 1 thinks on the engine's clock, 0 ponders.
void think(uint8_t mode);
// Searches the game position over all its legal moves under searchLimits as they stand, and
// publishes the result.
void searchGameBoard();
// Copies the search's working result into the search record.
void publishResult();
// publishResult and the thinking record; the search calls it at each new best root result.
void publishIteration();
