// The root search's working result, kept between searches of one game.
#pragma once
#include <cstdint>

extern uint32_t rootBestMove;
extern int32_t rootBestScore;  // not cleared between searches; position set-up zeroes it
extern uint32_t rootBestDepth;
