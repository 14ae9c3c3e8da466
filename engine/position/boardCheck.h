// A full recount of the board, for tests and debugging: every incremental field rebuilt from
// `squares` and compared.
#pragma once
#include "engine/position/board.h"

bool boardIsConsistent(const Board& board);
