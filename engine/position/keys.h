// The keys composed from scratch: pieces, castling rights, en-passant file and side to move, and
// the pawns alone. The placement primitives, make and unmake keep Board::key and pawnKey equal
// to these; FEN set-up and the board check compose them.
#pragma once
#include "engine/position/board.h"

uint64_t composeKey(const Board& board);
uint64_t composePawnKey(const Board& board);
// The key after `move` as far as the moving and taken pieces and the turn change it (castling
// rights and en passant left out): near enough to fetch the entries a child will probe early.
uint64_t keyAfterMove(const Board& board, Move move);
// The key after a null move: the turn changes and an en-passant square lapses.
uint64_t keyAfterNull(const Board& board);
