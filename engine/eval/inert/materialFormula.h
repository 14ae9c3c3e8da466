// The Inert material table's rules: the combination index, the general formula and the
// adjustments every entry goes through. Shared by the engine's table build and by the generator
// of the tables it reads, so both compute the same numbers.
#pragma once
#include <cstdint>
#include <cstdlib>

// Counts of one material combination, by colour (black 0, white 1).
struct MaterialCounts {
    int queens[2];
    int rooks[2];
    int bishops[2];
    int knights[2];
    int pawns[2];
};

// Material per pawn unit of materialDiff, in 1/32 centipawn.
constexpr int MaterialUnitValue = 3399;
constexpr int PieceMixSize = 2916;
constexpr int MaterialExceptionCount = 1175;
constexpr int ShelterPatternCount = 125;

// Pawn worth tables of the general formula.
constexpr int16_t heavyPawnWorth[27] = {
    125, 273, 397, 260, 385, 508, 374, 498, 641,  // no queen
    374, 498, 641, 490, 633, 753, 625, 746, 865,  // one queen
    625, 746, 865, 740, 858, 864, 853, 858, 863,  // two queens
};
constexpr int16_t minorPawnWorth[63] = {
    123, 190, 257, 304, 373, 442, 488,  //
    123, 168, 237, 304, 352, 420, 488,  //
    123, 190, 237, 304, 373, 420, 488,  //
    123, 191, 257, 304, 373, 442, 488,  //
    123, 169, 237, 304, 352, 352, 352,  //
    123, 190, 237, 237, 237, 237, 237,  //
    123, 123, 123, 123, 123, 123, 123,  //
    123, 123, 123, 123, 123, 123, 123,  //
    123, 123, 123, 123, 123, 123, 123,  //
};
// By heavy weight v, minors m and own knights: 27 x v + 3 x m + knights.
constexpr uint8_t knightPawnWorth[243] = {
#define KPW(a1, a2, b1, b2, c1, c2, d1, d2, e1, e2, f1, f2, g1, g2, h1, h2, i1, i2) \
    23, a1, a2, 23, b1, b2, 23, c1, c2, 23, d1, d2, 23, e1, e2, 23, f1, f2, 23, g1, g2, 23, h1, h2, 23, i1, i2
    KPW(23, 23, 45, 23, 45, 68, 68, 90, 45, 90, 45, 68, 68, 90, 45, 90, 23, 68),
    KPW(23, 23, 68, 23, 45, 90, 45, 68, 68, 90, 45, 90, 45, 68, 68, 90, 23, 90),
    KPW(23, 23, 45, 23, 68, 90, 45, 90, 45, 68, 68, 90, 45, 90, 45, 68, 23, 90),
    KPW(23, 23, 45, 23, 45, 68, 68, 90, 45, 90, 45, 68, 68, 90, 113, 158, 23, 203),
    KPW(23, 23, 68, 23, 45, 90, 45, 68, 68, 90, 113, 158, 113, 203, 113, 203, 23, 203),
    KPW(23, 23, 45, 23, 68, 90, 113, 158, 113, 203, 113, 203, 113, 203, 113, 203, 23, 203),
    KPW(23, 23, 113, 23, 113, 203, 113, 203, 113, 203, 113, 203, 113, 203, 113, 203, 23, 203),
    KPW(23, 23, 113, 23, 113, 203, 113, 203, 113, 203, 113, 203, 113, 203, 113, 203, 23, 203),
    KPW(23, 23, 113, 23, 113, 203, 113, 203, 113, 203, 113, 203, 113, 203, 113, 203, 23, 203),
#undef KPW
};

// Index of the piece part of a combination (queens, rooks, bishops, knights of both colours).
constexpr int pieceMixIndex(const MaterialCounts& c) {
    return ((((((2 * c.queens[1] + c.queens[0]) * 3 + c.rooks[1]) * 3 + c.rooks[0]) * 3 + c.bishops[1]) * 3 +
             c.bishops[0]) * 3 + c.knights[1]) * 3 + c.knights[0];
}

// materialDiff of the combination: pawn 1, minor 3, rook 5, queen 10, white positive.
constexpr int materialDiffOf(const MaterialCounts& c) {
    int sum[2];
    for (int colour = 0; colour < 2; ++colour) {
        sum[colour] = c.pawns[colour] + 3 * (c.knights[colour] + c.bishops[colour]) + 5 * c.rooks[colour] +
                      10 * c.queens[colour];
    }
    return sum[1] - sum[0];
}

// The general formula: the two sides' pawns at their worth in this piece setting, plus the piece
// combination's own correction.
inline int materialFormula(const MaterialCounts& c, const int16_t* pieceMix) {
    const int queens = c.queens[0] + c.queens[1];
    const int heavy = 2 * queens + c.rooks[0] + c.rooks[1];
    const int minors = c.knights[0] + c.knights[1] + c.bishops[0] + c.bishops[1];
    int worth[2];
    for (int colour = 0; colour < 2; ++colour) {
        const int enemy = colour ^ 1;
        worth[colour] = heavyPawnWorth[9 * queens + 3 * c.rooks[enemy] + c.rooks[colour]] +
                        minorPawnWorth[7 * heavy + minors - c.knights[colour]] -
                        knightPawnWorth[27 * heavy + 3 * minors + c.knights[colour]] + 24;
    }
    return c.pawns[0] * worth[0] - c.pawns[1] * worth[1] + pieceMix[pieceMixIndex(c)] - 123;
}

// The same combination with the colours exchanged.
constexpr MaterialCounts colourSwapped(const MaterialCounts& c) {
    return {{c.queens[1], c.queens[0]},
            {c.rooks[1], c.rooks[0]},
            {c.bishops[1], c.bishops[0]},
            {c.knights[1], c.knights[0]},
            {c.pawns[1], c.pawns[0]}};
}

// The combination in the form of the board's material signature.
constexpr uint32_t signatureOf(const MaterialCounts& c) {
    uint32_t half[2];
    for (int colour = 0; colour < 2; ++colour) {
        half[colour] = uint32_t(c.pawns[colour]) | uint32_t(c.knights[colour]) << 4 |
                       uint32_t(c.bishops[colour]) << 7 | uint32_t(c.rooks[colour]) << 10 |
                       uint32_t(c.queens[colour]) << 13;
    }
    return half[1] << 16 | half[0];
}

// Combinations whose material term is 0 whatever the units say: a lone minor cannot mate, and
// these minor-against-pawns or minor-against-minor endings are held. White's half first; each
// also matches with the colours exchanged.
namespace evenMaterial {
constexpr uint32_t P = 1, N = 1 << 4, B = 1 << 7, R = 1 << 10;
constexpr uint32_t pair(uint32_t white, uint32_t black) { return white << 16 | black; }
}  // namespace evenMaterial
constexpr uint32_t evenSignatures[18] = {
    evenMaterial::pair(evenMaterial::B, 0),
    evenMaterial::pair(evenMaterial::N, 0),
    evenMaterial::pair(evenMaterial::P, evenMaterial::N),
    evenMaterial::pair(evenMaterial::P, evenMaterial::B),
    evenMaterial::pair(evenMaterial::B, evenMaterial::N),
    evenMaterial::pair(0, 2 * evenMaterial::N),
    evenMaterial::pair(2 * evenMaterial::P, evenMaterial::N),
    evenMaterial::pair(2 * evenMaterial::N, evenMaterial::N),
    evenMaterial::pair(2 * evenMaterial::P, evenMaterial::B),
    evenMaterial::pair(2 * evenMaterial::N, evenMaterial::B),
    evenMaterial::pair(2 * evenMaterial::N, evenMaterial::R),
    evenMaterial::pair(3 * evenMaterial::P, evenMaterial::N),
    evenMaterial::pair(3 * evenMaterial::P, evenMaterial::B),
    evenMaterial::pair(evenMaterial::N + evenMaterial::P, 2 * evenMaterial::N),
    evenMaterial::pair(evenMaterial::B + evenMaterial::P, 2 * evenMaterial::N),
    evenMaterial::pair(evenMaterial::N + 2 * evenMaterial::P, 2 * evenMaterial::N),
    evenMaterial::pair(evenMaterial::B + 2 * evenMaterial::P, 2 * evenMaterial::N),
    evenMaterial::pair(evenMaterial::N + 3 * evenMaterial::P, 2 * evenMaterial::N),
};
constexpr bool isEvenSignature(uint32_t signature) {
    const uint32_t swapped = signature << 16 | signature >> 16;
    for (uint32_t even : evenSignatures) {
        if (even == signature || even == swapped) return true;
    }
    return false;
}

// Small values are scaled down and carry the bishop pairs; large ones (the lopsided and the
// excepted combinations) stand as they are.
constexpr int scaleSmallValue(int value, const MaterialCounts& c) {
    if (value <= -2000 || value >= 2000) return value;
    value /= 8;
    if (c.bishops[1] >= 2) value += 600;
    if (c.bishops[0] >= 2) value -= 600;
    return value;
}

// The material-table value of a combination, in 1/32 centipawn, before the board's
// materialDiff x 3399 is added. `storedException(counts)` answers the stored value of an
// excepted combination, or -1.
template <typename ExceptionLookup>
int materialTableValue(const MaterialCounts& c, const int16_t* pieceMix, ExceptionLookup storedException) {
    const bool noPieces = c.queens[0] + c.queens[1] + c.rooks[0] + c.rooks[1] + c.bishops[0] + c.bishops[1] +
                              c.knights[0] + c.knights[1] == 0;
    if (noPieces) return (c.pawns[1] - c.pawns[0]) * 2000;
    const int diff = materialDiffOf(c);
    int value;
    if (isEvenSignature(signatureOf(c))) {
        value = -MaterialUnitValue * diff;
    } else if (int stored = storedException(c); stored >= 0) {
        value = stored;
    } else if (int swapped = storedException(colourSwapped(c)); swapped >= 0) {
        value = -swapped;
    } else {
        value = materialFormula(c, pieceMix);
    }
    return scaleSmallValue(value, c);
}

// Exception word layout.
constexpr uint32_t exceptionWord(const MaterialCounts& c, int storedValue) {
    return uint32_t(c.queens[1]) | uint32_t(c.queens[0]) << 1 | uint32_t(c.rooks[1]) << 2 |
           uint32_t(c.rooks[0]) << 4 | uint32_t(c.bishops[1]) << 6 | uint32_t(c.bishops[0]) << 8 |
           uint32_t(c.knights[1]) << 10 | uint32_t(c.knights[0]) << 12 | uint32_t(c.pawns[1]) << 14 |
           uint32_t(c.pawns[0]) << 17 | uint32_t(storedValue / 4) << 20;
}
constexpr uint32_t ExceptionKeyMask = 0xFFFFF;  // the counts; bits 20-31 hold the value / 4
constexpr int exceptionValue(uint32_t word) { return int(word >> 20) * 4; }
constexpr int exceptionGroup(uint32_t word) {
    // (white queens, black queens, white rooks, black rooks), 36 groups
    return (((int(word & 1) * 2 + int(word >> 1 & 1)) * 3 + int(word >> 2 & 3)) * 3) + int(word >> 4 & 3);
}

// A shelter pattern row: values for the patterns p with (p AND mask) == required.
struct ShelterPattern {
    uint16_t own;
    uint16_t storm;
    uint16_t mask;
    uint16_t required;
};
