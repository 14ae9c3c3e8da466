// Endings with little material: the can-win recogniser, the stalemate trap and the pawnless
// ending term, and what the frame makes of them.
#include "engine/eval/active/lowMaterial.h"

#include <gtest/gtest.h>

#include "tests/engine/eval/active/evalTestSupport.h"

using namespace evalTest;

namespace {

// The expected value holds one bit per side, and 0 means neither can win. A set bit does not say
// who stands better: with two bishops against a knight White's bit is cleared while Black's stays
// set.
const FenCase canWinCases[] = {
    {"4k3/8/8/8/8/8/8/1NN1K3 w - -", 0, "two knights: Black has nothing, two knights do not mate"},
    {"4k3/8/8/8/8/8/8/R3K2n w - -", 0, "rook against knight without pawns"},
    {"8/k7/8/8/8/8/P7/KB6 w - -", WhiteCanWin, "a-pawn with the bishop of its corner's colour"},
    {"1k6/8/8/8/8/8/P7/K1B5 w - -", 0, "wrong bishop, the defender next to the corner"},
    {"k7/8/8/8/8/8/7P/7K w - -", WhiteCanWin, "h-pawn, the defender far from h8"},
    {"5k2/8/8/8/8/8/7P/7K w - -", 0, "h-pawn, the defender reaches h8 first"},
    {"4k3/8/8/8/8/8/4P3/4K3 w - -", WhiteCanWin, "a centre pawn"},
    {"4k3/4p3/8/8/8/8/4P3/4K3 w - -", BothCanWin, "pawns off the rook files on both sides"},
    {"4k3/8/8/8/8/8/8/BB2K2n w - -", BlackCanWin, "one minor more without pawns does not win, two bishops included"},
    {"4k3/8/8/8/8/8/8/BN2K2b w - -", BlackCanWin, "bishop and knight against a bishop"},
    {"4k3/p7/8/8/8/8/8/1N2K3 w - -", 0, "a lone knight does not win, nor a lone pawn against a piece"},
    {"4k3/8/8/8/8/8/8/1NN1K2n w - -", BlackCanWin, "two knights against a knight: neither the extra minor nor the knights win"},
};

TEST(LowMaterial, CanWinMatchesHandCheckedPositions) {
    for (const FenCase& row : canWinCases) {
        // The recogniser needs more than the signature: termInputsOf also fills in the pawns and
        // the king reference squares.
        TermInputs inputs = termInputsOf(row.fen);
        EXPECT_EQ(lowMaterialCanWin(inputs.context->board, inputs.material), row.expected)
            << row.fen << " (" << row.why << ")";
    }
}

TEST(LowMaterial, StalemateTrapNeedsTheEdgeSquaresAttacked) {
    // The king on h8 has g8 and h7 as edge neighbours. The rook on g1 attacks g8 and the king on
    // h6 covers h7; from a1 the rook no longer reaches g8.
    TermInputs trapped = termInputsOf("7k/8/7K/8/8/8/1P6/6R1 b - -");
    EXPECT_TRUE(isStalemateTrap(trapped.context->board, trapped.material));
    // The inputs point to the one shared test position, so each set must be checked before the
    // next call replaces the board.
    TermInputs free = termInputsOf("7k/8/7K/8/8/8/1P6/R7 b - -");
    EXPECT_FALSE(isStalemateTrap(free.context->board, free.material));
    TermInputs whiteToMove = termInputsOf("7k/8/7K/8/8/8/1P6/6R1 w - -");
    EXPECT_FALSE(isStalemateTrap(whiteToMove.context->board, whiteToMove.material));
}

struct PawnlessCase {
    const char* fen;
    // White's view, so a lead for Black comes out negative.
    int expected;
};

// In the mop-up rows the side ahead loses (7 - 3) * 15 = 60 for the distance between the kings and
// gains 90 for the bare king's place on the edge, which leaves 30.
const PawnlessCase pawnlessCases[] = {
    {"k7/8/8/8/8/8/8/KBN5 w - -", 100},     // light bishop, king in the light corner a8
    {"7k/8/8/8/8/8/8/KBN5 w - -", 30},      // the dark corner h8
    {"7k/8/8/8/8/8/8/K1B1N3 w - -", 100},   // dark bishop: ranks mirrored, h8 reads h1
    {"kbn5/8/8/8/8/8/8/7K w - -", -30},     // Black's dark bishop, White's king on h1 reads h8
    {"4k3/8/8/8/8/8/8/R3K3 w - -", -60 + 90},  // mop-up: kings 7 apart, e8 90
    {"4k3/8/8/8/8/8/3r4/4K3 w - -", (7 - 3) * 15 - 90},  // Black ahead: kings 7 apart, e1 90
};

TEST(LowMaterial, PawnlessEndingTerm) {
    for (const PawnlessCase& row : pawnlessCases) {
        TermInputs inputs = termInputsOf(row.fen);
        EXPECT_EQ(pawnlessEnding(inputs.context->board, inputs.material), row.expected) << row.fen;
    }
}

TEST(LowMaterial, FrameQuartersAPawnlessLeadThatCannotWin) {
    EvalTerms knights = termsOf("4k3/8/8/8/8/8/8/1NN1K3 w - -");
    EXPECT_EQ(knights.exit, EvalExit::Pawnless);
    // Two knights give 600, the trade correction for an extra minor 120 and the mop-up term 30.
    // The shift rounds down: 750 >> 2 is 187.
    EXPECT_EQ(knights.final, (600 + 120 + 30) >> 2);
    EvalTerms rook = termsOf("4k3/8/8/8/8/8/8/R3K2n b - -");
    // Rook less knight is 200, the exchange 30 and the mop-up term 30, so 260 >> 2 = 65. Black is
    // to move, so the sign changes after the shift.
    EXPECT_EQ(rook.final, -((200 + 30 + 30) >> 2));
}

TEST(LowMaterial, NoWinWithPawnsOnTheBoardIsExactlyZero) {
    EvalTerms wrongBishop = termsOf("1k6/8/8/8/8/8/P7/K1B5 w - -");
    EXPECT_EQ(wrongBishop.exit, EvalExit::LowMaterialDraw);
    EXPECT_EQ(wrongBishop.final, 0);
    // White is a rook and a pawn up here, yet the trap overrides the material and the score is
    // zero.
    EvalTerms trap = termsOf("7k/8/7K/8/8/8/1P6/6R1 b - -");
    EXPECT_TRUE(trap.stalemateTrap);
    EXPECT_EQ(trap.final, 0);
    // The counterpart to the first position: this bishop controls the a-pawn's corner, so the
    // score must stay above zero.
    EvalTerms rightBishop = termsOf("8/k7/8/8/8/8/P7/KB6 w - -");
    EXPECT_GT(rightBishop.final, 0);
}

}  // namespace
