// Passed pawns with kings and pieces, pawn races and the pawn-ending terms, on hand-checked
// positions.
#include "engine/eval/active/passedPawns.h"

#include <gtest/gtest.h>

#include "tests/engine/eval/active/evalTestSupport.h"

using namespace evalTest;

namespace {

// Scores are positive for White, so a term earned by a black passer shows as a minus. Neighbouring
// rows isolate one term by moving a king: h8 to g7 takes 100 from 248, because one of the two
// pawns is now caught, and the white king going from h8 to e2 removes the 12 for king support.
const FenCase passerCases[] = {  // White's view
    {"r6k/8/3PP3/8/8/8/8/K7 w - -", 248, "connected d6/e6: 48, and 200 as h8 catches neither"},
    {"r7/6k1/3PP3/8/8/8/8/K7 w - -", 148, "connected d6/e6: 48, and 100 as g7 catches e6"},
    {"7K/8/8/8/4p3/3k4/8/R6r w - -", -12, "rook ending, escorted e4: king support 12"},
    {"8/8/8/8/4p3/3k4/4K3/R6r w - -", 0, "rook ending, the white king in front of the pawn"},
    {"4k3/8/8/8/8/4p3/8/R3K2r w - -", 0, "rook ending, the black king behind its pawn"},
    {"4k3/8/8/8/3n4/3P4/8/4K3 w - -", -12, "d3 blockaded by the knight: 12; e1 is behind it"},
    {"4k3/8/4n3/4P3/8/8/8/4K3 w - -", -30, "e5 blockaded: 30"},
};

TEST(PassedPawns, PasserTermsMatchHandCheckedPositions) {
    for (const FenCase& row : passerCases) {
        TermInputs inputs = termInputsOf(row.fen);
        EXPECT_EQ(passerTerms(inputs.context->board, inputs.material, inputs.record), row.expected)
            << row.fen << " (" << row.why << ")";
    }
}

// The winning counts follow 575 less 10 per move to promotion: one move gives 565, two 555, three
// 545 and six 515. In the row with Black to move, g4 needs three moves but is counted as two,
// hence -555. Zero stands both for a pawn that is caught and for a race that neither side wins.
const FenCase raceCases[] = {
    {"4k3/8/8/8/4K3/8/4P3/8 w - -", 525, "king two ranks ahead of its pawn, nearer than the enemy"},
    {"4k3/8/8/8/8/8/4P3/4K3 w - -", 0, "king behind its pawn; e8 catches it"},
    {"8/8/8/8/4K3/8/3kP3/8 b - -", 0, "king ahead, but the enemy king is nearer and catches the pawn"},
    {"8/8/8/8/4K3/8/4P3/4k3 b - -", 515, "e1 is behind the pawn: six moves (the double step, one more for the king in front)"},
    {"2k5/8/P7/8/8/8/8/7K w - -", 0, "a6 caught by c8"},
    {"5k2/8/P7/8/8/8/8/7K w - -", 555, "a6 unstoppable: two moves"},
    {"8/k7/8/6Pp/8/8/8/K7 w - -", 545, "g5 three moves against h5 four"},
    {"k7/8/8/8/6pP/8/K7/8 b - -", -555, "the same race with colours exchanged: Black's count less one"},
    {"K7/8/8/2P5/5p2/7k/8/8 w - -", 545, "equal race, c8 checks h3 along the diagonal"},
    {"K7/8/8/2P4k/5p2/8/8/8 w - -", 0, "equal race without a check"},
    {"8/8/8/8/8/1k6/p6p/4K3 w - -", -565, "a2 and h2, one move each, nothing against them"},
};

TEST(PassedPawns, PawnRaceMatchesHandCheckedPositions) {
    for (const FenCase& row : raceCases) {
        TermInputs inputs = termInputsOf(row.fen);
        EXPECT_EQ(pawnRace(inputs.context->board, inputs.record, inputs.material), row.expected)
            << row.fen << " (" << row.why << ")";
    }
}

// In the first row Black has no pawns, so the condition on black files holds with nothing to test
// and White gets the full 150. In the last row both kings stand on the e-file, so neither is
// nearer and the result is 0.
const FenCase cutOffCases[] = {
    {"2k5/8/8/8/8/8/7P/6K1 w - -", 150, "White's king nearer than Black's to every black file (none)"},
    {"6k1/7p/8/8/8/8/8/2K5 b - -", -150, "the mirror for Black"},
    {"4k3/8/8/8/8/8/P7/4K3 w - -", 0, "kings on one file"},
};

TEST(PassedPawns, KingCutOffInPawnEndings) {
    for (const FenCase& row : cutOffCases) {
        TermInputs inputs = termInputsOf(row.fen);
        EXPECT_EQ(kingCutOff(inputs.context->board, inputs.record), row.expected) << row.fen << " (" << row.why << ")";
    }
}

// The record and material are filled by hand and no position is set up, so the tables are built
// explicitly first.
TEST(PassedPawns, SpreadPassersAgainstASideWithoutPieces) {
    buildAllTables();
    PawnInfo record{};
    MaterialInfo material{};
    material.pieceMaterial[Black] = 5;
    // Bits 0 and 7 leave 7 - 0 - 1 = 6 files between the pawns. At 8 per file that is 48, times
    // Black's piece material of 5.
    record.passedFiles[Black] = 0x81;  // a and h: a gap of six files
    EXPECT_EQ(spreadPassers(record, material), -48 * 5);
    // A candidate counts together with a passer for the gap: bits 0 and 3 leave two files. The
    // total must stay the same while Black still has pieces.
    record.candidateFiles[White] = 0x01;
    record.passedFiles[White] = 0x08;  // a and d: a gap of two, but Black has pieces
    EXPECT_EQ(spreadPassers(record, material), -48 * 5);
    // The roles are now exchanged: White's gap of two gives 16, times 3 is 48, and Black's a and h
    // passers add nothing because White has pieces.
    material.pieceMaterial[Black] = 0;
    material.pieceMaterial[White] = 3;
    EXPECT_EQ(spreadPassers(record, material), 48);
}

}  // namespace
