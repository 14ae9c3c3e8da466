// The per-thread position state: the board and the keys of the positions that led to it.
// Make, unmake, the draw rules and the FEN reader work on it; the search's per-thread record
// holds one.
#pragma once
#include "engine/position/board.h"

struct Position {
    Board board;
    uint64_t keyHistory[KeyHistorySize];  // entry i: key of the position whose positionIndex was i
};
