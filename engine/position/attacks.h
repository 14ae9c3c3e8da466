// Attack queries, static exchange evaluation and the passed-pawn-move test.
#pragma once
#include "engine/position/board.h"

bool isAttacked(const Board& board, int square, int colour);
Bitboard attackersOf(const Board& board, int square, int colour);
Bitboard allAttackersOf(const Board& board, int square);
// Exchange result of the move for the mover, in pieceValue units.
int see(const Board& board, Move move);
bool isPassedPawnMove(const Board& board, Move move);
