// The Active evaluation's tables: orientation of the square tables, the curves, and the tables
// built by rule.
#include "engine/eval/active/evalTables.h"

#include <gtest/gtest.h>

#include "engine/eval/mopUpTables.h"
#include "tests/engine/eval/active/evalTestSupport.h"

using namespace evalTest;

namespace {

// Squares run from the a-file to the h-file and then rank by rank from a1 = 0, so e4 is 4 + 3 * 8
// = 28 and adding 8 goes one rank up.
constexpr int a1 = 0, b1 = 1, c1 = 2, g1 = 6, h1 = 7, a2 = 8, f2 = 13, h2 = 15;
constexpr int a3 = 16, b3 = 17, c2 = 10, e4 = 28, a6 = 40, f7 = 53, g6 = 46;
constexpr int f8 = 61, g8 = 62, h6 = 47, h7 = 55, h8 = 63, a8 = 56, c8 = 58, a7 = 48, e6 = 44;

// The shift starts from Bitboard(1) because a plain int could not reach the squares from 32 up.
Bitboard squaresOf(std::initializer_list<int> squares) {
    Bitboard set = 0;
    for (int square : squares) set |= Bitboard(1) << square;
    return set;
}

TEST(EvalTables, SquareTablesReadFromWhitesSide) {
    // The a8 and a1 values differ, so a table read with its ranks reversed fails here.
    EXPECT_EQ(knightPst[a8], -32);
    EXPECT_EQ(knightPst[a1], -8);
    EXPECT_EQ(knightOutpost[e6], 18);
    EXPECT_EQ(kingBase[g1], 0);
    EXPECT_EQ(kingBase[h8], 8);
    EXPECT_EQ(queenPst[a7], -15);
    EXPECT_EQ(kingKingside[h7], -10);
    EXPECT_EQ(kingQueenside[a7], -10);
    EXPECT_EQ(cornerTable[e4], 40);
    EXPECT_EQ(cornerTable[h1], 100);
    EXPECT_EQ(kbnCorner[a8], 100);
    EXPECT_EQ(kbnCorner[h1], 100);
    EXPECT_EQ(kbnCorner[e4], 40);
    EXPECT_EQ(kbnCorner[e4 - 1], 30);  // d4, on the long diagonal
}

TEST(EvalTables, Curves) {
    EXPECT_EQ(outsideWeight[0], 96);
    EXPECT_EQ(outsideWeight[19], 16);
    EXPECT_EQ(outsideWeight[127], 12);
    EXPECT_EQ(shelterCurve[23], 175);
    EXPECT_EQ(shelterCurve[24], 180);
    // These rows fit 16 + (index - 2) / 2 held between 16 and 32: index 33 gives 16 + 15 = 31,
    // index 34 gives 32.
    const int scale[][2] = {{0, 16}, {3, 16}, {4, 17}, {5, 17}, {32, 31}, {33, 31}, {34, 32}, {63, 32}};
    for (const auto& [index, value] : scale) EXPECT_EQ(shelterScale[index], value) << index;
    // Points can be negative, so the offset must be added before the lookup.
    const int attack[][2] = {{-8, -25}, {-1, -5}, {0, 0}, {1, 2}, {3, 12}, {26, 170}, {27, 180}, {119, 180}};
    for (const auto& [points, value] : attack)
        EXPECT_EQ(kingAttackCurve[points + KingAttackCurveOffset], value) << points;
}

TEST(EvalTables, ByteTables) {
    buildAllTables();
    // Bit 0 is the a-file. The pairs here are files 0-1 and 3-4, and the answer is the upper file
    // of the highest pair, 4.
    EXPECT_EQ(adjacentPairTop[0b00011011], 4);
    EXPECT_EQ(adjacentPairTop[0b00000101], 0);
    EXPECT_EQ(adjacentPairTop[0b11000000], 7);
    EXPECT_EQ(widestGap[0b10000001], 6);
    EXPECT_EQ(widestGap[0b00100000], 0);
    // Pawns on files 0, 3 and 5 leave gaps of two and one empty files, and the wider counts. A
    // single pawn has no gap.
    EXPECT_EQ(widestGap[0b00101001], 2);
    EXPECT_EQ(outsideFar[0b00000001][0b00011000], 1);  // the a-pawn against d and e
    EXPECT_EQ(outsideFar[0b00000001][0b00000010], 0);  // against b
    EXPECT_EQ(outsideNear[0b00000001][0b00000100], 1);  // a against c is near
    EXPECT_EQ(outsideFar[0b10000001][0b00011000], 2);  // a and h both outside d and e
    EXPECT_EQ(outsideFar[0][0xFF], 0);
}

TEST(EvalTables, RuleOfTheSquare) {
    buildAllTables();
    // A white pawn on a2 counts as if on a3: distance 5 to a8 with White to move, 6 with Black.
    for (int king = 0; king < 64; ++king) {
        int toQueen = distance[king][a8];
        EXPECT_EQ((pawnSquare[White][White][a2] >> king) & 1, Bitboard(toQueen <= 5)) << king;
        EXPECT_EQ((pawnSquare[White][Black][a2] >> king) & 1, Bitboard(toQueen <= 6)) << king;
        // A black pawn on e4 is three steps from e1, square 4. White, the defender, is to move and
        // gains a step, so its king may be 3 + 1 = 4 away.
        EXPECT_EQ((pawnSquare[Black][White][e4] >> king) & 1, Bitboard(distance[king][4] <= 4)) << king;
    }
    // A pawn cannot stand on its own first rank, so these entries stay empty.
    EXPECT_EQ(pawnSquare[White][White][a1], 0u);
    EXPECT_EQ(pawnSquare[Black][Black][h8], 0u);
}

TEST(EvalTables, NeighbourTables) {
    buildAllTables();
    EXPECT_EQ(sideNeighbours[a2], squaresOf({b1 + 8}));
    // The first rank has no side neighbours, though b1 lies beside a1.
    EXPECT_EQ(sideNeighbours[a1], 0u);
    EXPECT_EQ(adjacentNorth[e6], squaresOf({51, 59, 53, 61}));  // d7 d8 f7 f8
    EXPECT_EQ(adjacentSouth[a3], squaresOf({b1, b1 + 8}));
    EXPECT_EQ(adjacentNorth[h8], 0u);
}

TEST(EvalTables, EdgeTables) {
    buildAllTables();
    // A corner takes the squares two steps along both edges and the two a knight's move away.
    // Other edge squares, like b1 below, take just the one two steps straight inward.
    EXPECT_EQ(edgeOpposition[a1], squaresOf({a3, c1, b3, c2}));
    EXPECT_EQ(edgeOpposition[h8], squaresOf({h6, f8, g6, f7}));
    EXPECT_EQ(edgeOpposition[b1], squaresOf({b3}));
    EXPECT_EQ(edgeOpposition[a6], squaresOf({c8 - 16}));  // c6
    EXPECT_EQ(edgeOpposition[e4], 0u);
    EXPECT_EQ(edgeNeighbours[h8], squaresOf({g8, h7}));
    EXPECT_EQ(edgeNeighbours[a1], squaresOf({b1, a2}));
    // Neighbours are counted along the edge alone, so h2 has h1 and h3 but not g2.
    EXPECT_EQ(edgeNeighbours[h2], squaresOf({h1, h2 + 8}));
    EXPECT_EQ(edgeNeighbours[g1], squaresOf({f2 - 8, h1}));  // f1 and h1
    EXPECT_EQ(edgeNeighbours[e4], 0u);
}

}  // namespace
