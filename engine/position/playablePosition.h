// Whether a set-up position can be played: move generation, make and unmake and the search
// assume one king a side that is never captured.
#pragma once
#include "engine/position/board.h"

// Why the engine cannot play from `board`, or nullptr: each side needs exactly one king, and the
// side not to move must not be in check (its king could be taken).
const char* unplayablePositionReason(const Board& board);
