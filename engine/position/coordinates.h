// Coordinate text, the one notation of squares and moves that the engine, its tools and the
// tests write and read: a square as file letter and rank digit ("e4"), a move as its two squares
// and, for a promotion, the piece's lower-case letter ("e7e8q").
#pragma once
#include "engine/position/types.h"

constexpr char fileLetter(int square) { return char('a' + fileOf(square)); }
constexpr char rankDigit(int square) { return char('1' + rankOf(square)); }

// The square that two characters name ("e4"), or NoSquare.
constexpr int squareFromText(const char* text) {
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return NoSquare;
    return makeSquare(text[0] - 'a', text[1] - '1');
}

// Writes the square's two characters, without a terminating zero.
inline void writeSquareText(int square, char* text) {
    text[0] = fileLetter(square);
    text[1] = rankDigit(square);
}

constexpr int MoveCoordinatesBytes = 6;  // five characters and the terminating zero

// Writes "e2e4" or "e7e8q" with a terminating zero; answers the characters written.
inline int writeMoveCoordinates(Move move, char* text) {
    writeSquareText(moveFrom(move), text);
    writeSquareText(moveTo(move), text + 2);
    int length = 4;
    if (const int promotion = movePromotion(move); promotion != 0) text[length++] = pieceLetters[promotion];
    text[length] = 0;
    return length;
}
