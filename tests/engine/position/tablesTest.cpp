// Start-up tables against slow reference computations, and the generator's fixed values.
#include "engine/position/tables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/position/readFen.h"

namespace {

struct TablesTest : ::testing::Test {
    static void SetUpTestSuite() {
        buildTables();
        buildKeys();
        buildCastling();
    }
};

Bitboard bit(int square) { return Bitboard(1) << square; }

// Slides from a square in one direction until the first occupied square, which is included.
Bitboard slowRay(int square, int df, int dr, Bitboard occupancy) {
    Bitboard reached = 0;
    for (int f = fileOf(square) + df, r = rankOf(square) + dr; f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr) {
        reached |= bit(makeSquare(f, r));
        if (occupancy & bit(makeSquare(f, r))) break;
    }
    return reached;
}

// A board whose rotated boards hold exactly `occupancy` (white pawns stand for any piece).
Board boardWithOccupancy(Bitboard occupancy) {
    Board board{};
    for (int s = 0; s < 64; ++s) {
        if (!(occupancy & bit(s))) continue;
        board.bitboards[White] |= bit(s);
        board.rotFiles |= rotMaskFiles[s];
        board.rotDiagA1H8 |= rotMaskA1H8[s];
        board.rotDiagA8H1 |= rotMaskA8H1[s];
    }
    return board;
}

uint64_t nextTestRandom(uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

TEST_F(TablesTest, SlidingLookupsMatchARayWalkForEverySquareAndManyOccupancies) {
    uint64_t state = 0x9e3779b97f4a7c15ull;
    for (int trial = 0; trial < 3000; ++trial) {
        // Mix dense and sparse occupancies.
        Bitboard occupancy = nextTestRandom(state);
        if (trial % 3 == 1) occupancy &= nextTestRandom(state);
        if (trial % 3 == 2) occupancy &= nextTestRandom(state) & nextTestRandom(state);
        Board board = boardWithOccupancy(occupancy);
        for (int s = 0; s < 64; ++s) {
            ASSERT_EQ(rankAttacksFrom(board, s), slowRay(s, 1, 0, occupancy) | slowRay(s, -1, 0, occupancy)) << s;
            ASSERT_EQ(fileAttacksFrom(board, s), slowRay(s, 0, 1, occupancy) | slowRay(s, 0, -1, occupancy)) << s;
            ASSERT_EQ(diagA1H8AttacksFrom(board, s), slowRay(s, 1, 1, occupancy) | slowRay(s, -1, -1, occupancy)) << s;
            ASSERT_EQ(diagA8H1AttacksFrom(board, s), slowRay(s, 1, -1, occupancy) | slowRay(s, -1, 1, occupancy)) << s;
        }
    }
}

TEST_F(TablesTest, RotatedLayoutsPutLinesOnConsecutiveBits) {
    // e-file in rotFiles: e8 = bit 32 ... e1 = bit 39.
    for (int rank = 0; rank < 8; ++rank) EXPECT_EQ(rotMaskFiles[makeSquare(4, rank)], bit(39 - rank));
    EXPECT_EQ(rotMaskA1H8[56], bit(0));   // a8
    EXPECT_EQ(rotMaskA1H8[63], bit(28));  // h8 starts the long diagonal
    EXPECT_EQ(rotMaskA1H8[0], bit(35));   // a1 ends it
    EXPECT_EQ(rotMaskA1H8[7], bit(63));   // h1
    EXPECT_EQ(rotMaskA8H1[63], bit(0));   // h8
    EXPECT_EQ(rotMaskA8H1[7], bit(28));   // h1 starts the long diagonal
    EXPECT_EQ(rotMaskA8H1[0], bit(63));   // a1
    const uint8_t shiftsA1H8[8] = {29, 37, 44, 50, 55, 59, 62, 64};
    const uint8_t shiftsA8H1[8] = {64, 62, 59, 55, 50, 44, 37, 29};
    for (int file = 0; file < 8; ++file) {
        EXPECT_EQ(diagShiftA1H8[file], shiftsA1H8[file]);
        EXPECT_EQ(diagShiftA8H1[file], shiftsA8H1[file]);
    }
}

TEST_F(TablesTest, LineTablesSpotChecks) {
    // Rook on d4 with pieces on d6 and b4.
    Board board = boardWithOccupancy(bit(27) | bit(43) | bit(25));
    Bitboard expected = bit(35) | bit(43) | bit(26) | bit(25) | bit(28) | bit(29) | bit(30) | bit(31) | bit(3) |
                        bit(11) | bit(19);
    EXPECT_EQ(rookAttacksFrom(board, 27), expected);
    Board empty{};
    EXPECT_EQ(popCount(rookAttacksFrom(empty, 0)), 14);
    EXPECT_EQ(bishopAttacksFrom(empty, 0), 0x8040201008040200ull);
    for (int pattern = 0; pattern < 64; ++pattern) {
        EXPECT_EQ(diagAttacksA1H8[7][pattern], 0u);  // h1's a1-h8 diagonal is h1 alone
        EXPECT_EQ(diagAttacksA8H1[0][pattern], 0u);  // a1's a8-h1 diagonal is a1 alone
    }
}

TEST_F(TablesTest, BetweenDirectionAndPawnTables) {
    EXPECT_EQ(squaresBetween[0][63], 0x0040201008040200ull);  // b2..g7
    EXPECT_EQ(squaresBetween[0][17], ~Bitboard(0));            // a1, b3: no line
    EXPECT_EQ(squaresBetween[12][12], ~Bitboard(0));
    EXPECT_EQ(squaresBetween[4][60], 0x0010101010101000ull);
    EXPECT_EQ(directionBetween[4][60], 8);   // e1 -> e8
    EXPECT_EQ(directionBetween[4][32], 7);   // e1 -> a5
    EXPECT_EQ(directionBetween[4][17], 0);   // e1 -> b3
    EXPECT_EQ(directionBetween[60][4], -8);
    EXPECT_EQ(pawnAttacks[28][White], bit(35) | bit(37));  // e4: d5, f5
    EXPECT_EQ(pawnAttacks[28][Black], bit(19) | bit(21));  // e4: d3, f3
    EXPECT_EQ(pawnAttacks[8][White], bit(17));              // a2: b3 only
    EXPECT_EQ(pawnAttacks[60][White], 0u);
    EXPECT_EQ(directionKind[directionIndex(9)], Bishop);
    EXPECT_EQ(directionKind[directionIndex(-1)], Rook);
    EXPECT_EQ(directionKind[directionIndex(2)], 0);
    EXPECT_EQ(rays[directionIndex(1)][0], 0xFEull);
    EXPECT_EQ(epNeighbours[28], bit(27) | bit(29));
    EXPECT_EQ(epNeighbours[12], 0u);
    EXPECT_EQ(passedPawnMask[28][White], 0x3838383800000000ull);
    EXPECT_EQ(passedPawnMask[28][Black], 0x0000000000383838ull);
    EXPECT_EQ(adjacentFiles[0], fileMask[1]);
    EXPECT_EQ(distance[0][63], 7);
    EXPECT_EQ(lowBitOfByte[0], 8);
    EXPECT_EQ(highBitOfByte[0x90], 7);
    EXPECT_EQ(knightAttacks[0], bit(10) | bit(17));
    EXPECT_EQ(popCount(kingAttacks[27]), 8);
}

TEST_F(TablesTest, GeneratorAndKeysAreFixed) {
    uint32_t saved = randomSeed;
    randomSeed = 1;
    EXPECT_EQ(nextRandom64(), 0x41c67ea6967eb0e7ull);
    EXPECT_EQ(nextRandom64(), 0x2781e494c46b9b3dull);
    EXPECT_EQ(nextRandom64(), 0xf94bdf3295fb7483ull);
    randomSeed = saved;
    EXPECT_EQ(pieceKeys[1][0], 0x41c67ea6967eb0e7ull);  // black pawn on a1 is the first draw
    EXPECT_EQ(castleChangeKeys[0], 0u);
    EXPECT_EQ(castleChangeKeys[5], castleKeys[0] ^ castleKeys[2]);
    EXPECT_EQ(castleMask[4], 12);
    EXPECT_EQ(castleMask[63], 11);
    EXPECT_EQ(castleMask[27], 15);
}

}  // namespace
