// Builds the geometry, rotated attack tables, keys and castling tables at start-up.
#include "engine/position/tables.h"

#include <cstring>
#include <initializer_list>

#include "platform/clock.h"

namespace {

// Place of each square in the a1-h8 diagonal order counted from the h1 corner, each diagonal
// from its lower-left end (h1 = 0, g1 = 1, h2 = 2, ..., a8 = 63).
struct DiagonalOrder {
    // buildTables puts a square at bit 63 - place of its rotated board, so the squares of one
    // diagonal occupy consecutive bits, the upper-right end in the lowest.
    uint8_t place[64];
    uint8_t start[64];   // place of the first square of the square's diagonal
    uint8_t length[64];  // squares on the square's diagonal
};

constexpr DiagonalOrder makeDiagonalOrder() {
    DiagonalOrder order{};
    int next = 0;
    // Going from d = 7 down to -7 walks from the h1 corner to a8. The long diagonal comes after 1
    // + 2 + ... + 7 = 28 squares, so a1 has place 28 and h8 place 35.
    for (int d = 7; d >= -7; --d) {  // d = file - rank
        int length = 8 - (d < 0 ? -d : d);
        for (int p = 0; p < length; ++p) {
            int file = d >= 0 ? d + p : p;
            int rank = d >= 0 ? p : p - d;
            int square = rank * 8 + file;
            order.place[square] = uint8_t(next + p);
            order.start[square] = uint8_t(next);
            order.length[square] = uint8_t(length);
        }
        next += length;
    }
    return order;
}

constexpr DiagonalOrder diagonalOrder = makeDiagonalOrder();

// The square whose a1-h8 diagonal is s's a8-h1 diagonal: (file, rank) -> (rank, 7 - file).
constexpr int mirroredForA8H1(int square) { return (7 - rankOf(square)) + 8 * fileOf(square); }

// The upper-right end of a diagonal holds its lowest rotated bit, and the shift goes one past it,
// because an edge square cannot change an attack set. For a1-h8, start 28 and length 8 put h8 at
// bit 63 - 35 = 28. The shift is 29 and brings g7 to bit 0.
constexpr uint8_t firstBitPlusOne(int square) {
    return uint8_t(63 - (diagonalOrder.start[square] + diagonalOrder.length[square] - 1) + 1);
}

// A constexpr function cannot return a bare array, hence the wrapper.
struct ShiftTable {
    uint8_t shift[64];
};

constexpr ShiftTable makeShiftA1H8() {
    ShiftTable table{};
    for (int s = 0; s < 64; ++s) table.shift[s] = firstBitPlusOne(s);
    return table;
}

constexpr ShiftTable makeShiftA8H1() {
    ShiftTable table{};
    // The mirror takes a8 to a1 and h1 to h8, so one diagonal order serves both directions.
    // rotMaskA8H1 must go through the same mirror, or shifts and bits would disagree.
    for (int s = 0; s < 64; ++s) table.shift[s] = firstBitPlusOne(mirroredForA8H1(s));
    return table;
}

constexpr ShiftTable shiftA1H8 = makeShiftA1H8();
constexpr ShiftTable shiftA8H1 = makeShiftA8H1();

// Takes file and rank rather than a square number, so that a step off the h-file is rejected
// instead of wrapping to the a-file of another rank.
bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Squares reached by sliding from s by (df, dr) steps, up to and including the first occupied one.
Bitboard slide(int square, int df, int dr, Bitboard occupancy) {
    Bitboard reached = 0;
    int file = fileOf(square) + df;
    int rank = rankOf(square) + dr;
    while (onBoard(file, rank)) {
        Bitboard bit = Bitboard(1) << makeSquare(file, rank);
        reached |= bit;
        // The blocker is already in the set, whichever colour it has; a user that wants moves has
        // to mask out its own men.
        if (occupancy & bit) break;
        file += df;
        rank += dr;
    }
    return reached;
}

// One attack table: squares of each square's line in rotated-bit order, the slide directions.
void buildLineTable(Bitboard table[64][64], const Bitboard rotMask[64], int df, int dr) {
    for (int s = 0; s < 64; ++s) {
        // Squares on the line through s, ordered by their bit in the rotated board.
        int lineSquares[8];
        int length = 0;
        // Collects every square of the line through s, s itself included, by trying each distance
        // from -7 to 7 in both directions.
        for (int t = 0; t < 64; ++t) {
            bool sameLine = t == s;
            for (int k = -7; k <= 7 && !sameLine; ++k) {
                if (k == 0) continue;
                int file = fileOf(s) + k * df;
                int rank = rankOf(s) + k * dr;
                if (onBoard(file, rank) && makeSquare(file, rank) == t) sameLine = true;
            }
            if (sameLine) lineSquares[length++] = t;
        }
        // Sorts by rotated bit, so that entry 0 is the edge square with the lowest bit and entry j
        // + 1 matches pattern bit j. The rotMask table must be filled before this runs.
        for (int a = 0; a < length; ++a) {
            for (int b = a + 1; b < length; ++b) {
                if (rotMask[lineSquares[b]] < rotMask[lineSquares[a]]) {
                    int swap = lineSquares[a];
                    lineSquares[a] = lineSquares[b];
                    lineSquares[b] = swap;
                }
            }
        }
        for (int pattern = 0; pattern < 64; ++pattern) {
            Bitboard occupancy = 0;
            for (int j = 0; j < 6; ++j) {
                // Pattern bits past the end of a short diagonal belong to neighbouring diagonals
                // in the rotated board and are ignored, so their value does not alter the entry.
                // Example on a rank: from a1, pattern 2 sets bit 1, which is c1, and the entry
                // becomes b1 and c1, 0x6.
                if ((pattern >> j & 1) && j + 1 < length) occupancy |= Bitboard(1) << lineSquares[j + 1];
            }
            table[s][pattern] = slide(s, df, dr, occupancy) | slide(s, -df, -dr, occupancy);
        }
    }
}

constexpr int directionDeltas[8] = {-9, -7, 7, 9, -8, -1, 1, 8};

// File and rank steps of a direction delta.
void deltaSteps(int delta, int& df, int& dr) {
    switch (delta) {
        case -9: df = -1; dr = -1; break;
        case -7: df = 1; dr = -1; break;
        case 7: df = -1; dr = 1; break;
        case 9: df = 1; dr = 1; break;
        case -8: df = 0; dr = -1; break;
        case 8: df = 0; dr = 1; break;
        case -1: df = -1; dr = 0; break;
        default: df = 1; dr = 0; break;
    }
}

Bitboard stepsFrom(int square, const int (*steps)[2], int count) {
    Bitboard set = 0;
    for (int i = 0; i < count; ++i) {
        // A knight on h4 stepping (2, 1) gets file 9 and is dropped; by number, 31 + 10 = 41 would
        // have been b6.
        int file = fileOf(square) + steps[i][0];
        int rank = rankOf(square) + steps[i][1];
        if (onBoard(file, rank)) set |= Bitboard(1) << makeSquare(file, rank);
    }
    return set;
}

}  // namespace

const Bitboard rankMask[8] = {0xFFull, 0xFFull << 8, 0xFFull << 16, 0xFFull << 24,
                              0xFFull << 32, 0xFFull << 40, 0xFFull << 48, 0xFFull << 56};
const Bitboard fileMask[8] = {0x0101010101010101ull, 0x0101010101010101ull << 1, 0x0101010101010101ull << 2,
                              0x0101010101010101ull << 3, 0x0101010101010101ull << 4, 0x0101010101010101ull << 5,
                              0x0101010101010101ull << 6, 0x0101010101010101ull << 7};
// The shift tables are fixed data; they are spelled out from the diagonal order at compile time.
const uint8_t diagShiftA1H8[64] = {
#define Q(s) shiftA1H8.shift[s]
#define R(r) Q(r * 8), Q(r * 8 + 1), Q(r * 8 + 2), Q(r * 8 + 3), Q(r * 8 + 4), Q(r * 8 + 5), Q(r * 8 + 6), Q(r * 8 + 7)
    R(0), R(1), R(2), R(3), R(4), R(5), R(6), R(7)
#undef Q
};
// R is still defined from the table above and expands Q where it is used, so redefining Q alone
// makes it read the other shifts.
const uint8_t diagShiftA8H1[64] = {
#define Q(s) shiftA8H1.shift[s]
    R(0), R(1), R(2), R(3), R(4), R(5), R(6), R(7)
#undef Q
#undef R
};

// From here to castleChangeKeys the tables hold zeros until buildPositionTables has run.
Bitboard squareBit[64];
Bitboard rotMaskFiles[64];
Bitboard rotMaskA1H8[64];
Bitboard rotMaskA8H1[64];
uint8_t distance[64][64];
uint8_t lowBitOfByte[256];
uint8_t highBitOfByte[256];
Bitboard knightAttacks[64];
Bitboard kingAttacks[64];
Bitboard pawnAttacks[64][2];
Bitboard epNeighbours[64];
Bitboard rankAttacks[64][64];
Bitboard fileAttacks[64][64];
Bitboard diagAttacksA1H8[64][64];
Bitboard diagAttacksA8H1[64][64];
Bitboard rays[19][64];
uint8_t directionKind[19];
int8_t directionBetween[64][64];
Bitboard squaresBetween[64][64];
Bitboard passedPawnMask[64][2];
Bitboard adjacentFiles[64];
uint8_t castleMask[64];

uint64_t pieceKeys[16][64];
uint64_t castleKeys[4];
uint64_t epKeys[8];
uint64_t castleChangeKeys[16];

// The fixed start value makes buildKeys draw the same keys in each run, provided nothing draws
// before it.
uint32_t randomSeed = 1;

uint32_t stepRandom() {
    // Unsigned arithmetic wraps modulo 2^32, which is the modulus of this linear congruential
    // generator.
    randomSeed = randomSeed * 1103515245u + 12345u;
    return randomSeed;
}

uint64_t nextRandom64() {
    // Two separate statements fix which draw becomes the high half; inside one expression the
    // order would be unspecified and the keys could differ between builds.
    uint64_t high = stepRandom();
    uint64_t low = stepRandom();
    return high << 32 | low;
}

void buildTables() {
    for (int s = 0; s < 64; ++s) {
        squareBit[s] = Bitboard(1) << s;
        // Each file fills one byte with rank 8 in its lowest bit: a8 is bit 0, a1 bit 7, b8 bit 8.
        rotMaskFiles[s] = Bitboard(1) << (8 * fileOf(s) + 7 - rankOf(s));
        rotMaskA1H8[s] = Bitboard(1) << (63 - diagonalOrder.place[s]);
        rotMaskA8H1[s] = Bitboard(1) << (63 - diagonalOrder.place[mirroredForA8H1(s)]);
    }
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            int df = fileOf(a) - fileOf(b), dr = rankOf(a) - rankOf(b);
            df = df < 0 ? -df : df;
            dr = dr < 0 ? -dr : dr;
            // The larger of the two differences is the number of king steps on an empty board: a1
            // to b3 gives 2.
            distance[a][b] = uint8_t(df > dr ? df : dr);
        }
    }
    for (int v = 0; v < 256; ++v) {
        // Zero is answered with 8, one past the last bit, because the builtins are undefined for
        // 0. For 40 (binary 101000) the low bit is 3 and the high bit 5.
        lowBitOfByte[v] = v ? uint8_t(__builtin_ctz(unsigned(v))) : 8;
        highBitOfByte[v] = v ? uint8_t(31 - __builtin_clz(unsigned(v))) : 8;
    }
    static const int knightSteps[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    static const int kingSteps[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    static const int blackPawnSteps[2][2] = {{-1, -1}, {1, -1}};
    static const int whitePawnSteps[2][2] = {{-1, 1}, {1, 1}};
    static const int besideSteps[2][2] = {{-1, 0}, {1, 0}};
    for (int s = 0; s < 64; ++s) {
        knightAttacks[s] = stepsFrom(s, knightSteps, 8);
        kingAttacks[s] = stepsFrom(s, kingSteps, 8);
        pawnAttacks[s][Black] = stepsFrom(s, blackPawnSteps, 2);
        pawnAttacks[s][White] = stepsFrom(s, whitePawnSteps, 2);
        // Only the fourth and fifth ranks, where a double step ends, have entries: the squares
        // beside the pawn from which an enemy pawn could take it en passant.
        epNeighbours[s] = (rankOf(s) == 3 || rankOf(s) == 4) ? stepsFrom(s, besideSteps, 2) : 0;
        Bitboard neighbours = 0;
        if (fileOf(s) > 0) neighbours |= fileMask[fileOf(s) - 1];
        if (fileOf(s) < 7) neighbours |= fileMask[fileOf(s) + 1];
        adjacentFiles[s] = neighbours;
        Bitboard below = 0, above = 0;
        for (int r = 0; r < rankOf(s); ++r) below |= rankMask[r];
        for (int r = rankOf(s) + 1; r < 8; ++r) above |= rankMask[r];
        Bitboard files = neighbours | fileMask[fileOf(s)];
        // The pawn's own file and its neighbours, strictly ahead of it. For a white pawn on e4
        // that is files d to f on ranks 5 to 8, twelve squares.
        passedPawnMask[s][Black] = files & below;
        passedPawnMask[s][White] = files & above;
    }
    // These calls need the bit tables filled by the first loop above, since the sort compares
    // their values.
    buildLineTable(rankAttacks, squareBit, 1, 0);
    buildLineTable(fileAttacks, rotMaskFiles, 0, 1);
    buildLineTable(diagAttacksA1H8, rotMaskA1H8, 1, 1);
    buildLineTable(diagAttacksA8H1, rotMaskA8H1, 1, -1);

    std::memset(rays, 0, sizeof rays);
    std::memset(directionKind, 0, sizeof directionKind);
    std::memset(directionBetween, 0, sizeof directionBetween);
    for (int a = 0; a < 64; ++a) {
        // All ones marks pairs that share no line, and a square with itself. Adjacent squares on a
        // line get 0 below, so the two cases stay distinct.
        for (int b = 0; b < 64; ++b) squaresBetween[a][b] = ~Bitboard(0);
    }
    for (int delta : directionDeltas) {
        int df, dr;
        deltaSteps(delta, df, dr);
        // Deltas run from -9 to 9, so adding 9 gives an index from 0 to 18; indexes that match no
        // direction keep their zeros.
        directionKind[delta + 9] = uint8_t(df != 0 && dr != 0 ? Bishop : Rook);
        for (int s = 0; s < 64; ++s) {
            Bitboard passed = 0;
            int file = fileOf(s) + df, rank = rankOf(s) + dr;
            while (onBoard(file, rank)) {
                int t = makeSquare(file, rank);
                // The delta points from s towards t, so continuing with it from t leads away from
                // s. see relies on this to find a slider behind the piece that just captured.
                directionBetween[s][t] = int8_t(delta);
                // Stored before t joins `passed`, so neither end is included: a1 to d1 gives b1
                // and c1.
                squaresBetween[s][t] = passed;
                passed |= Bitboard(1) << t;
                file += df;
                rank += dr;
            }
            rays[delta + 9][s] = passed;
        }
    }
}

void buildKeys() {
    // The order of the draws decides every key, so adding, removing or moving one changes those
    // after it. Rows of pieceKeys for other codes stay zero.
    for (int type = Pawn; type <= King; ++type) {
        for (int colourCode : {type, type + 8}) {
            for (int s = 0; s < 64; ++s) pieceKeys[colourCode][s] = nextRandom64();
        }
    }
    for (uint64_t& key : castleKeys) key = nextRandom64();
    for (uint64_t& key : epKeys) key = nextRandom64();
    nextRandom64();  // drawn but not used, so later draws stay where they always were
    // Later draws start from the clock and differ between runs. Calling buildKeys again would
    // therefore produce other keys, and keys computed earlier would no longer match.
    randomSeed = tickMs();
}

void buildCastling() {
    // Bits 0 to 3 stand for K, Q, k and q, as readFen sets them. ANDing the rights with a square's
    // mask drops those tied to it: 15 & 12 on e1 leaves 12, both black rights. Other squares keep
    // all four.
    for (uint8_t& mask : castleMask) mask = 15;
    castleMask[0] = 13;   // a1: Q
    castleMask[4] = 12;   // e1: K and Q
    castleMask[7] = 14;   // h1: K
    castleMask[56] = 7;   // a8: q
    castleMask[60] = 3;   // e8: k and q
    castleMask[63] = 11;  // h8: k
    for (int m = 0; m < 16; ++m) {
        uint64_t key = 0;
        for (int bit = 0; bit < 4; ++bit) {
            // Entry m combines the keys of the rights in m, so entry 5 is castleKeys[0] ^
            // castleKeys[2] and entry 0 changes nothing. Indexed by old ^ new rights, it is the
            // whole key change in one step.
            if (m >> bit & 1) key ^= castleKeys[bit];
        }
        castleChangeKeys[m] = key;
    }
}

void buildPositionTables() {
    buildTables();
    // Must come before buildCastling, which combines the castleKeys drawn here.
    buildKeys();
    buildCastling();
}
