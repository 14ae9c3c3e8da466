// The keys composed from scratch: pieces, castling rights, en-passant file and side to move, and
// the pawns alone. The placement primitives, make and unmake keep Board::key and pawnKey equal
// to these; FEN set-up and the board check compose them.
#pragma once
#include "engine/position/board.h"

uint64_t composeKey(const Board& board);
uint64_t composePawnKey(const Board& board);
