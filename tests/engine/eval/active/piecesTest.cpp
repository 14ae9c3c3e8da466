// Pieces on hand-checked positions: mobility, square tables, outposts and the central
// blockade, bishops, rooks on files and the seventh rank, queens, attack points and trapped
// bishops.
#include "engine/eval/active/pieces.h"

#include <gtest/gtest.h>

#include "tests/engine/eval/active/evalTestSupport.h"

using namespace evalTest;

namespace {

// The score is the balance of both sides, while whitePoints is White's entry of the attack-point
// array that pieceTerms fills. It can be negative, because a queen's share may be cut below zero.
struct PieceCase {
    const char* fen;
    int score;  // White's view
    int whitePoints;
    const char* why;
};

// A black piece's own score enters with its sign turned. In the first row White's knight earns 4 +
// 6 + 18 + 9 + 12 = 49, and the -10 of the knight on a8 adds 10, which makes 59.
const PieceCase pieceCases[] = {
    {"n3k3/4p3/4N3/3P4/8/8/8/4K3 w - -", 59, 3,
     "Ne6: mobility 4, square 6, outpost 18 + 9 (one defender, Black keeps a knight), blockade 12; Na8 -10"},
    {"4k3/8/8/8/8/3n4/3P4/4K3 w - -", -40, 0, "Nd3: mobility 4, square 6, outpost 18, blockade 12"},
    {"4k3/pp6/8/8/8/8/PP6/3RK3 w - -", 33, 3, "Rd1: mobility 3, square 6, open file 24"},
    {"4k3/3p4/8/8/8/8/8/3RK3 w - -", 13, 3, "Rd1: mobility 2, square 6, half-open 5"},
    {"4k3/3p4/8/8/8/8/2P1P3/2NRN1K1 w - -", -20, 3,
     "Rd1 boxed in on its rank: -1 + 6 - 12 + 5; knights -9 each"},
    {"4k3/8/8/8/8/8/8/2B1KB2 w - -", 6, 0, "bishops c1 and f1: mobility 1 and square -8 each, the pair 20"},
    {"4k3/R7/8/8/8/8/8/4K3 w - -", 61, 1, "Ra7: mobility 7, open file 24, seventh rank 30; points by distance 4"},
    {"6k1/8/8/8/8/8/PPPPP3/Q3K3 w - -", -20, -8, "Qa1: mobility 3 - 13, square -10; on the far wing with five pawns its points are cut to -8"},
};

TEST(Pieces, PieceTermsMatchHandCheckedPositions) {
    for (const PieceCase& row : pieceCases) {
        TermInputs inputs = termInputsOf(row.fen);
        // The 99s show that pieceTerms sets the points itself instead of adding to what the caller
        // left there; the row expecting 0 would otherwise fail.
        int points[2] = {99, 99};
        EXPECT_EQ(pieceTerms(inputs.context->board, inputs.material, inputs.record, points), row.score)
            << row.fen << " (" << row.why << ")";
        EXPECT_EQ(points[White], row.whitePoints) << row.fen;
    }
}

// This is the queen row of the table with a knight added on f6. The cut applies to the queen's
// share alone: 3 - 8 = -5, where a limit on the running total would lose the knight's 3.
TEST(Pieces, QueenClampKeepsPointsOfEarlierPieces) {
    TermInputs inputs = termInputsOf("6k1/8/5N2/8/8/8/PPPPP3/Q3K3 w - -");
    int points[2];
    pieceTerms(inputs.context->board, inputs.material, inputs.record, points);
    EXPECT_EQ(points[White], 3 - 8);  // the f6 knight's 3, then the queen's cut
}

// The shelter values are overwritten after set-up, so the differences from base show the shelter
// term alone. With White's value at 1 the 30 is gone although Black's 5 is still larger, so the
// bonus takes more than a plain comparison of the two.
TEST(Pieces, QueenAgainstAWeakerKingShelter) {
    TermInputs inputs = termInputsOf("6k1/8/8/8/8/8/8/Q3K3 w - -");
    int points[2];
    int base = pieceTerms(inputs.context->board, inputs.material, inputs.record, points);
    inputs.material.shelter[Black] = 5;
    EXPECT_EQ(pieceTerms(inputs.context->board, inputs.material, inputs.record, points), base + 30);
    inputs.material.shelter[White] = 1;
    EXPECT_EQ(pieceTerms(inputs.context->board, inputs.material, inputs.record, points), base);
}

struct TrapCase {
    const char* fen;
    int score;
};

// A trapped white bishop costs 175 and a trapped black one gains as much, so one on each side
// cancels to 0. With the pawn on b5 instead of b6 the a7 bishop does not count as trapped.
const TrapCase trapCases[] = {
    {"4k3/B7/1p6/8/8/8/8/4K3 w - -", -175},
    {"4k3/8/8/8/8/6P1/7b/4K3 w - -", 175},
    {"4k3/B7/1p6/8/8/6P1/7b/4K3 w - -", 0},
    {"4k3/B6B/1p4p1/8/8/8/8/4K3 w - -", -175},  // two trapped bishops count once
    {"4k3/B7/8/1p6/8/8/8/4K3 w - -", 0},
    {"6Bk/5p2/8/8/8/8/8/4K3 w - -", -175},
};

TEST(Pieces, TrappedBishops) {
    for (const TrapCase& row : trapCases) EXPECT_EQ(trappedBishops(setUpFen(row.fen).board), row.score) << row.fen;
}

}  // namespace
