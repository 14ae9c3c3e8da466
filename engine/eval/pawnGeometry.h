// Small pawn and board lookups shared by the evaluation styles' terms, stated for a colour.
#pragma once
#include "engine/position/tables.h"

inline int otherColour(int colour) { return colour ^ 1; }
inline Bitboard pawnsOf(const Board& board, int colour) { return piecesOf(board, Pawn, colour); }
// The square directly ahead of `square` for a pawn of `colour`.
inline int frontSquare(int square, int colour) { return colour == White ? square + 8 : square - 8; }
// The squares beyond `square` on its file, toward `colour`'s promotion rank.
inline Bitboard aheadOnFile(int square, int colour) {
    return rays[directionIndex(colour == White ? 8 : -8)][square];
}
// The squares behind `square` on its file, toward `colour`'s back rank.
inline Bitboard behindOnFile(int square, int colour) { return aheadOnFile(square, otherColour(colour)); }
// Number of `colour`'s pawns that attack `square`.
inline int pawnAttackers(const Board& board, int square, int colour) {
    return popCount(pawnAttacks[square][otherColour(colour)] & pawnsOf(board, colour));
}
// The pawn of `set` nearest `colour`'s promotion rank (set not empty).
inline int mostAdvanced(Bitboard set, int colour) {
    return colour == White ? highestSquare(set) : lowestSquare(set);
}
// Squares attacked by all pawns of `colour`.
inline Bitboard pawnAttackSpan(Bitboard pawns, int colour) {
    constexpr Bitboard notFileA = ~0x0101010101010101ULL;
    constexpr Bitboard notFileH = ~0x8080808080808080ULL;
    if (colour == White) return ((pawns & notFileA) << 7) | ((pawns & notFileH) << 9);
    return ((pawns & notFileA) >> 9) | ((pawns & notFileH) >> 7);
}
inline int fileDistance(int a, int b) {
    int difference = fileOf(a) - fileOf(b);
    return difference < 0 ? -difference : difference;
}
