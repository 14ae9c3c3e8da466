// Move predicates that the search needs without generating lists.
#pragma once
#include "engine/position/board.h"

// Pseudo-legal move, side to move not in check: does it leave the own king safe?
bool isLegal(const Board& board, Move move);
// En-passant capture of the side to move: does lifting both pawns off their squares open a line
// from the own king to an enemy slider? Valid in check too.
bool enPassantUncoversKing(const Board& board, Move move);
// Any 16-bit word, side to move not in check: is it a legal move here?
bool isValidMove(const Board& board, Move move);
// Legal move: will the opponent be in check after it?
bool givesCheck(const Board& board, Move move);
// Is the side to move's piece on `square` pinned against its own king?
bool isPinned(const Board& board, int square);
