// Square tables that drive a bare king to the edge (cornerTable) or, against bishop and knight,
// to a corner of the bishop's colour (kbnTable, for a bishop on dark squares). Shared by the
// Passive and Inert evaluations.
#pragma once
#include <cstdint>

extern const int16_t cornerTable[64];
extern const int16_t kbnTable[64];

// Squares whose file + rank is odd (a1 is dark).
constexpr uint64_t LightSquares = 0x55AA55AA55AA55AAULL;
inline bool isLightSquare(int square) { return ((square >> 3) + (square & 7)) & 1; }
