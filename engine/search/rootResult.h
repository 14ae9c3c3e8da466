// The root search's working result, kept between searches of one game.
#pragma once
#include <cstdint>

#include "engine/search/pvLine.h"

extern uint32_t rootBestMove;
extern int32_t rootBestScore;  // not cleared between searches; position set-up zeroes it
extern uint32_t rootBestDepth;
extern Move rootPv[PvLineLength];  // the line of rootBestMove, 0-terminated
