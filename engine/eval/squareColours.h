// Square colours and the opposite-coloured bishops test of the Passive and Inert evaluations.
#pragma once
#include <cstdint>

#include "engine/position/board.h"

// Squares whose file + rank is odd (a1 is dark).
constexpr uint64_t LightSquares = 0x55AA55AA55AA55AAULL;
inline bool isLightSquare(int square) { return ((square >> 3) + (square & 7)) & 1; }

// Both sides have a bishop and their lowest bishops stand on squares of different colours.
inline bool bishopsOnOppositeColours(const Board& board) {
    const Bitboard white = piecesOf(board, Bishop, White), black = piecesOf(board, Bishop, Black);
    if (!white || !black) return false;
    return isLightSquare(lowestSquare(white)) != isLightSquare(lowestSquare(black));
}
