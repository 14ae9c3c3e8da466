// The Active evaluation's square tables and curves, and buildEvalTables, which derives the
// pawn, edge and majority tables from the board tables once at start-up.
#include "engine/eval/active/evalTables.h"

#include <algorithm>
#include <cstdlib>

#include "engine/eval/evaluate.h"
#include "engine/position/tables.h"

namespace {

// The tables below are written as a board is drawn, rank 8 first; this turns them to a1 = 0.
constexpr SquareTable fromRank8First(const SquareTable& drawn) {
    // Only the ranks are reversed: drawn[0], the a8 corner, lands at index 56 and drawn[56] at 0,
    // while files keep their order.
    SquareTable table{};
    for (int row = 0; row < 8; ++row)
        for (int file = 0; file < 8; ++file) table[(7 - row) * 8 + file] = drawn[row * 8 + file];
    return table;
}

// Lists the first values and fills the remaining entries with tail, so a curve stays level after
// its last listed step. The list must not hold more than N values, because the copying loop does
// not check.
template <typename T, size_t N>
constexpr std::array<T, N> listThenRepeat(std::initializer_list<int> head, int tail) {
    std::array<T, N> table{};
    size_t i = 0;
    for (int value : head) table[i++] = T(value);
    for (; i < N; ++i) table[i] = T(tail);
    return table;
}

// The index is attack points plus 8, so zero points read entry 8, which is 25 - 25 = 0. The curve
// starts at -25 and stays at 180 from index 35, that is from 27 points.
constexpr std::array<int32_t, 128> buildKingAttackCurve() {
    // Points -8 upward; built from a list of non-negative steps less a constant offset.
    std::array<int32_t, 128> curve = listThenRepeat<int32_t, 128>(
        {0,   0,   5,   5,   10,  10,  15,  20,  25,  27,  30,  37,  40,  45,  55,  65,  75,  85,
         95,  105, 115, 125, 135, 145, 150, 150, 155, 155, 160, 160, 165, 170, 175, 185, 195, 205},
        205);
    for (int32_t& value : curve) value -= 25;
    return curve;
}

// Grows by one for every two index steps, clamped at both ends: 16 up to index 3, 17 at index 4
// and 32 from index 34 on.
constexpr std::array<int16_t, 64> buildShelterScale() {
    std::array<int16_t, 64> scale{};
    for (int i = 0; i < 64; ++i) scale[i] = int16_t(16 + std::min(16, std::max(0, (i - 2) / 2)));
    return scale;
}

// Grows with the distance from the a1-h8 diagonal: 30 on the diagonal itself, 100 on a8 and h1,
// where file and rank differ by 7.
constexpr SquareTable buildKbnCorner() {
    SquareTable table{};
    for (int square = 0; square < 64; ++square) {
        int difference = fileOf(square) - rankOf(square);
        table[square] = int16_t(10 * (3 + (difference < 0 ? -difference : difference)));
    }
    return table;
}

// Off-board coordinates give an empty set, so callers can combine neighbours of edge squares
// without wrapping to the other side of the board. Reads squareBit, which must be built before.
Bitboard bitIfOnBoard(int file, int rank) {
    if (file < 0 || file > 7 || rank < 0 || rank > 7) return 0;
    return squareBit[makeSquare(file, rank)];
}

void buildByteTables() {
    for (int u = 0; u < 256; ++u) {
        adjacentPairTop[u] = 0;
        // Pairs are tried from low to high and a later one overwrites, so the topmost stays: bits
        // 1, 2, 4 and 5 give 5.
        for (int i = 0; i <= 6; ++i)
            if ((u >> i & 1) && (u >> (i + 1) & 1)) adjacentPairTop[u] = uint8_t(1 + i);

        int widest = 0;
        int lastSet = -1;
        for (int i = 0; i < 8; ++i) {
            if (!(u >> i & 1)) continue;
            // Only gaps closed by set bits on both sides count; bits 0, 3 and 5 have gaps of 2 and
            // 1 and give 2. Fewer than two set bits give 0.
            if (lastSet >= 0) widest = std::max(widest, i - lastSet - 1);
            lastSet = i;
        }
        widestGap[u] = uint8_t(widest);
    }
}

// Collects the king squares close enough to the promotion square to catch a lone runner. Only
// distances matter here; pieces standing in the way are not considered.
void buildPawnSquares() {
    for (int square = 0; square < 64; ++square) {
        int rank = rankOf(square);
        int file = fileOf(square);
        for (int toMove = 0; toMove < 2; ++toMove) {
            pawnSquare[White][toMove][square] = 0;
            pawnSquare[Black][toMove][square] = 0;
            // The sets were cleared just before, so squares on the first and last ranks, where no
            // pawn can stand, keep empty ones.
            if (rank < 1 || rank > 6) continue;
            // White pawn: counted one rank on from its home rank (the double step).
            int whiteFrom = rank == 1 ? square + 8 : square;
            // A white pawn on e4 has 4 steps left, so the king may be 4 away, or 5 when Black is
            // to move and gains a step. A pawn on e2 counts like one on e3, with 5.
            int whiteReach = 7 - rankOf(whiteFrom) + (toMove == Black ? 1 : 0);
            int blackFrom = rank == 6 ? square - 8 : square;
            // The mirror image for Black: the steps left equal the rank, and White to move adds
            // one.
            int blackReach = rankOf(blackFrom) + (toMove == White ? 1 : 0);
            for (int king = 0; king < 64; ++king) {
                if (distance[king][makeSquare(file, 7)] <= whiteReach)
                    pawnSquare[White][toMove][square] |= squareBit[king];
                if (distance[king][makeSquare(file, 0)] <= blackReach)
                    pawnSquare[Black][toMove][square] |= squareBit[king];
            }
        }
    }
}

void buildNeighbourTables() {
    for (int square = 0; square < 64; ++square) {
        int file = fileOf(square);
        int rank = rankOf(square);
        // Cleared first because the loop below only adds bits; this also makes a repeated build
        // give the same tables.
        sideNeighbours[square] = adjacentSouth[square] = adjacentNorth[square] = 0;
        if (rank < 1 || rank > 6) continue;
        sideNeighbours[square] = bitIfOnBoard(file - 1, rank) | bitIfOnBoard(file + 1, rank);
        // The pawn's own rank belongs to neither set. For a2 the south set is b1 and the north set
        // b3 to b8, with the missing file to the left adding nothing.
        for (int other = 0; other < 8; ++other) {
            Bitboard sides = bitIfOnBoard(file - 1, other) | bitIfOnBoard(file + 1, other);
            if (other < rank) adjacentSouth[square] |= sides;
            if (other > rank) adjacentNorth[square] |= sides;
        }
    }
}

// For every pair of file sets, compares the lowest and highest file of m with the outermost enemy
// files on the same side. Each side adds at most one to far and one to near, and far never exceeds
// near.
void buildOutsideTables() {
    for (int m = 0; m < 256; ++m) {
        int low = lowBitOfByte[m];
        int high = highBitOfByte[m];
        for (int u = 0; u < 256; ++u) {
            int far = 0;
            int near = 0;
            if (low < 8) {
                // An enemy pawn on the same file is taken out first, so the comparison is with the
                // next enemy file.
                int enemy = lowBitOfByte[u & ~(1 << low)];
                // Far needs at least one file between the two, near allows the pawn to stand up to
                // one file inside the enemy. With m on files a and h and enemies on d and e, both
                // sides qualify and far and near are 2.
                if (low < enemy - 1) far = 1;
                if (low <= enemy + 1) near = 1;
            }
            if (high < 8) {
                int enemy = highBitOfByte[u & ~(1 << high)];
                if (enemy + 1 < high) far += 1;
                if (enemy - 1 <= high) near += 1;
            }
            // A single file was tested from both sides and may have counted twice: d against an
            // enemy on e gives near 2, cut here to 1.
            if (low == high) {
                far = std::min(far, 1);
                near = std::min(near, 1);
            }
            outsideFar[m][u] = uint8_t(far);
            outsideNear[m][u] = uint8_t(near);
        }
    }
}

// Squares off the edge keep empty sets. For e1 the opposition is e3 and the neighbours are d1 and
// f1.
void buildEdgeTables() {
    for (int square = 0; square < 64; ++square) {
        int file = fileOf(square);
        int rank = rankOf(square);
        Bitboard opposition = 0;
        Bitboard neighbours = 0;
        // On the middle ranks and files these directions mean nothing; they are used only under
        // the matching edge test.
        int inwardRank = rank == 0 ? 1 : -1;  // toward the centre along the file
        int inwardFile = file == 0 ? 1 : -1;  // toward the centre along the rank
        bool onBackRank = rank == 0 || rank == 7;
        bool onSideFile = file == 0 || file == 7;
        if (onBackRank) {
            opposition |= bitIfOnBoard(file, rank + 2 * inwardRank);
            neighbours |= bitIfOnBoard(file - 1, rank) | bitIfOnBoard(file + 1, rank);
        }
        if (onSideFile) {
            opposition |= bitIfOnBoard(file + 2 * inwardFile, rank);
            neighbours |= bitIfOnBoard(file, rank - 1) | bitIfOnBoard(file, rank + 1);
        }
        if (onBackRank && onSideFile) {
            // A corner: its neighbours are the two along its edges, and the two knight squares
            // toward the centre oppose it as well.
            neighbours = bitIfOnBoard(file + inwardFile, rank) | bitIfOnBoard(file, rank + inwardRank);
            // For a1 this adds b3 and c2 to the a3 and c1 found by the two blocks above.
            opposition |= bitIfOnBoard(file + inwardFile, rank + 2 * inwardRank) |
                          bitIfOnBoard(file + 2 * inwardFile, rank + inwardRank);
        }
        edgeOpposition[square] = opposition;
        edgeNeighbours[square] = neighbours;
    }
}

}  // namespace

const SquareTable knightPst = fromRank8First({
    -32, -16, -8, -8, -8, -8, -16, -32,
    -24, -24, 4,  4,  4,  4,  -24, -24,
    -8,  2,   6,  6,  6,  6,  2,   -8,
    -8,  2,   6,  6,  6,  6,  2,   -8,
    -8,  2,   4,  4,  4,  4,  2,   -8,
    -8,  2,   2,  2,  2,  2,  2,   -8,
    -8,  -8,  0,  0,  0,  0,  -8,  -8,
    -8,  -8,  -8, -8, -8, -8, -8,  -8,
});

const SquareTable bishopPst = fromRank8First({
    -16, -16, 0,  0,  0,  0,  -16, -16,
    -16, 2,   4,  4,  4,  4,  2,   -16,
    -4,  2,   6,  6,  6,  6,  2,   -4,
    -4,  2,   6,  6,  6,  6,  2,   -4,
    -4,  2,   4,  4,  4,  4,  2,   -4,
    -4,  2,   2,  2,  2,  2,  2,   -4,
    -16, 2,   0,  0,  0,  0,  2,   -16,
    -16, -16, -8, -8, -8, -8, -16, -16,
});

// Depends on the file alone, so mirroring the ranks for Black leaves every value unchanged.
const SquareTable rookPst = fromRank8First({
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
    0, 0, 4, 6, 6, 4, 0, 0,
});

const SquareTable queenPst = fromRank8First({
    0,   0,   0,  0,  0,  0,  0,   0,
    -15, 0,   4,  5,  5,  4,  0,   -15,
    0,   2,   4,  10, 10, 4,  2,   0,
    0,   2,   10, 12, 12, 10, 2,   0,
    -10, 2,   10, 12, 12, 10, 2,   -10,
    -10, -10, 4,  10, 10, 4,  -10, -10,
    -10, 2,   8,  8,  8,  8,  2,   -10,
    -10, -8,  0,  0,  0,  0,  -8,  -10,
});

// Nonzero only on files c to f and ranks 4 to 7, highest on d6 and e6.
const SquareTable knightOutpost = fromRank8First({
    0, 0, 0,  0,  0,  0,  0, 0,
    0, 0, 6,  12, 12, 6,  0, 0,
    0, 0, 12, 18, 18, 12, 0, 0,
    0, 0, 12, 15, 15, 12, 0, 0,
    0, 0, 0,  6,  6,  0,  0, 0,
    0, 0, 0,  0,  0,  0,  0, 0,
    0, 0, 0,  0,  0,  0,  0, 0,
    0, 0, 0,  0,  0,  0,  0, 0,
});

const SquareTable kingBase = fromRank8First({
    8, 8, 8, 8, 8, 8, 8, 8,
    7, 7, 7, 7, 7, 7, 7, 7,
    6, 6, 6, 6, 6, 6, 6, 6,
    5, 5, 5, 5, 5, 5, 5, 5,
    4, 4, 4, 4, 4, 4, 4, 4,
    3, 3, 3, 3, 3, 3, 3, 3,
    1, 1, 2, 3, 3, 2, 1, 1,
    1, 0, 2, 3, 3, 2, 0, 1,
});

const SquareTable kingCentre = fromRank8First({
    -50, -30, -30, -30, -30, -30, -30, -50,
    -30, -30, 0,   0,   0,   0,   -30, -30,
    -30, -10, 30,  40,  40,  30,  -10, -30,
    -30, -10, 30,  40,  40,  30,  -10, -30,
    -30, -10, 20,  30,  30,  20,  -10, -30,
    -30, -10, 0,   10,  10,  0,   -10, -30,
    -30, -20, -10, 0,   0,   -10, -20, -30,
    -50, -40, -30, -20, -20, -30, -40, -50,
});

const SquareTable kingKingside = fromRank8First({
    -90, -70, -50, -30, -30, -30, -30, -30,
    -70, -50, -30, -30, 0,   0,   0,   -10,
    -70, -50, -30, -10, 30,  30,  30,  0,
    -70, -50, -30, -10, 30,  30,  30,  0,
    -70, -50, -30, -10, 30,  30,  30,  0,
    -70, -50, -30, -10, 20,  20,  20,  0,
    -70, -50, -30, -20, -10, -10, -10, -10,
    -90, -70, -50, -40, -30, -20, -20, -30,
});

// The left-right mirror of kingKingside except on e7, so a change to one table has to be carried
// to the other by hand.
const SquareTable kingQueenside = fromRank8First({
    -30, -30, -30, -30, -30, -50, -70, -90,
    -10, 0,   0,   0,   -20, -30, -50, -70,
    0,   30,  30,  30,  -10, -30, -50, -70,
    0,   30,  30,  30,  -10, -30, -50, -70,
    0,   30,  30,  30,  -10, -30, -50, -70,
    0,   20,  20,  20,  -10, -30, -50, -70,
    -10, -10, -10, -10, -20, -30, -50, -70,
    -30, -20, -20, -30, -40, -50, -70, -90,
});

const SquareTable kbnCorner = buildKbnCorner();

// Without pieces the weight is 96, twice the next entry; from index 20 on it stays at 12.
const std::array<int16_t, 128> outsideWeight = listThenRepeat<int16_t, 128>(
    {96, 48, 48, 48, 45, 42, 40, 40, 36, 36, 32, 32, 28, 28, 24, 24, 20, 20, 16, 16}, 12);
// The listed part covers indices 0 to 23; from 24 on the value is 180.
const std::array<int16_t, 64> shelterCurve = listThenRepeat<int16_t, 64>(
    {0,   4,   15,  24,  36,  42,  54,  72,  81,  90,  99,  108,
     117, 126, 135, 144, 148, 152, 156, 160, 164, 168, 172, 175},
    180);
const std::array<int16_t, 64> shelterScale = buildShelterScale();
const std::array<int32_t, 128> kingAttackCurve = buildKingAttackCurve();

// Unlike the constant tables above, these hold zeros until buildEvalTables has run.
uint8_t adjacentPairTop[256];
uint8_t widestGap[256];
Bitboard pawnSquare[2][2][64];
Bitboard sideNeighbours[64];
Bitboard adjacentSouth[64];
Bitboard adjacentNorth[64];
uint8_t outsideFar[256][256];
uint8_t outsideNear[256][256];
Bitboard edgeOpposition[64];
Bitboard edgeNeighbours[64];

// Needs the board tables (squareBit, distance, lowBitOfByte, highBitOfByte) built first.
void buildEvalTables() {
    // None of these steps reads a table another one fills, so their order among themselves is
    // free.
    buildByteTables();
    buildPawnSquares();
    buildNeighbourTables();
    buildOutsideTables();
    buildEdgeTables();
}
