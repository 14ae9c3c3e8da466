// King safety and development on hand-checked positions: shelter index and penalty, the
// king reference square, development, back rank, endgame king tables and the attack score.
#include "engine/eval/active/kingSafety.h"

#include <gtest/gtest.h>

#include "engine/eval/active/searchStart.h"
#include "tests/engine/eval/active/evalTestSupport.h"

using namespace evalTest;

namespace {

TEST(KingSafety, StartPositionCountsTheRootSideInFull) {
    EvalTerms whiteRoot = termsOf(StartPositionText);
    EXPECT_EQ(whiteRoot.shelterIndex[White], 3);
    EXPECT_EQ(whiteRoot.shelterIndex[Black], 3);
    EXPECT_EQ(whiteRoot.shelter, 15 - 24);  // White's index at 24, Black's at 60 %
    EXPECT_EQ(whiteRoot.developmentBlack, 30);
    EXPECT_EQ(whiteRoot.developmentWhite, -30);
    EXPECT_EQ(termsOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -").shelter, 24 - 15);
}

TEST(KingSafety, ShelterPenaltyFollowsTheRootSide) {
    setUpFen(StartPositionText);
    evalSearchStart(Black, 15, false);
    EXPECT_EQ(shelterPenalty[Black][23], 175);
    EXPECT_EQ(shelterPenalty[White][23], 175 - 70);
    EXPECT_EQ(shelterPenalty[White][40], 180 - 72);
}

struct ShelterIndexCase {
    const char* fen;
    int index;  // of White's king
    int kingRef;
};

const ShelterIndexCase shelterIndexCases[] = {
    // a1, no rights, empty queen wing: base 1 + 16; the a-file king is seen on b1.
    {"3qk3/8/8/8/8/8/8/K7 b - -", 17, 1},
    {"r3k3/8/8/8/8/8/8/K7 b - -", 8, 1},  // no enemy queen: halved, rounded down
    {"3qk3/8/8/8/8/8/8/K7 w - -", 20, 1},  // the root side's king on the other wing: 3 more
    // h1 seen on g1: base 1; g- and h-files without black pawns count half of 7, the open
    // f-file 8.
    {"3qk3/8/8/8/8/8/6PP/7K b - -", 12, 6},
    // e1 with both rights: the open d-, e- and f-files count 2 + 4 + 2.
    {"3qk3/8/8/8/8/8/PPP3PP/4K2R b KQ -", 11, 4},
    // One right: half the byte of its wing (king wing 11, queen wing 4), and the open centre.
    {"3qk3/8/8/8/8/8/PPP3PP/4K2R b K -", 3 + 5 + 8, 4},
    {"3qk3/8/8/8/8/8/PPP3PP/R3K3 b Q -", 3 + 2 + 8, 4},
};

TEST(KingSafety, ShelterIndexAndKingReference) {
    for (const ShelterIndexCase& row : shelterIndexCases) {
        TermInputs inputs = termInputsOf(row.fen);
        kingShelter(inputs.context->board, inputs.record, inputs.material);
        EXPECT_EQ(inputs.material.shelter[White], row.index) << row.fen;
        EXPECT_EQ(inputs.material.kingRef[White], row.kingRef) << row.fen;
    }
}

struct DevelopmentCase {
    const char* fen;
    int colour;
    int expected;  // White's view
    const char* why;
};

const DevelopmentCase developmentCases[] = {
    {"4k3/8/8/8/8/6P1/PPP2P1P/3QK2R w K -", White, -66, "short right only: kingWing 6 against 4, penalty[4] 36, and 30"},
    {"3qk2r/ppp2p1p/6p1/8/8/8/8/4K3 b k -", Black, 66, "the mirror for Black"},
    {"4k3/8/8/8/3P4/2N1B3/2P1P3/3QK3 w Q -", White, -48, "blocked c-pawn 6, e3 before e2 12, and 30"},
    {"4k3/8/8/8/8/8/8/4K3 w Q -", White, -42, "a right with the queen off d1: 12 and 30"},
    {"4k3/8/8/8/8/8/8/3QK3 w - -", White, 0, "no rights left"},
};

TEST(KingSafety, DevelopmentMatchesHandCheckedPositions) {
    for (const DevelopmentCase& row : developmentCases) {
        TermInputs inputs = termInputsOf(row.fen);
        EXPECT_EQ(development(inputs.context->board, inputs.record, row.colour), row.expected)
            << row.fen << " (" << row.why << ")";
    }
}

struct BoardCase {
    const char* fen;
    int expected;  // White's view
};

const BoardCase backRankCases[] = {
    {"6kr/5ppp/8/8/8/8/8/4K3 w - -", 42},  // shut in by f7-h7, and the h8 rook shut in
    {"5rk1/5ppp/8/8/8/8/8/4K3 w - -", 12},
    {"4k3/8/8/8/8/8/5PPP/6KR w - -", -42},
    {"4k3/8/8/8/8/8/PP6/KR6 w - -", -12},  // a1 with a2 and b2; the b1 rook is not shut in
    {"4k3/8/8/8/8/8/P7/1KR5 w - -", 0},
    {"1kr5/r7/8/8/8/8/8/4K3 w - -", 30},  // b8 with a rook on a7 but no pawns beside
};

TEST(KingSafety, BackRank) {
    for (const BoardCase& row : backRankCases) EXPECT_EQ(backRank(setUpFen(row.fen).board), row.expected) << row.fen;
}

const BoardCase endgameKingCases[] = {
    {"8/8/8/4k3/8/P6p/4K3/8 w - -", 0 - 30},     // both wings: centre table, e2 0 against e5 30
    {"8/8/8/8/8/6k1/6PP/6K1 w - -", -20 - 30},   // king side only: g1 -20 against g3 (as g6) 30
    {"8/8/8/8/8/1k6/PP6/1K6 w - -", -20 - 30},   // queen side only, the mirror
};

TEST(KingSafety, EndgameKingTablesFollowThePawnWings) {
    for (const BoardCase& row : endgameKingCases) {
        TermInputs inputs = termInputsOf(row.fen);
        EXPECT_EQ(endgameKings(inputs.context->board, inputs.material), row.expected) << row.fen;
    }
}

TEST(KingSafety, KingAttackScalesTheCurveByTheDefendersShelter) {
    MaterialInfo material{};
    material.shelter[Black] = 4;  // scale 17
    int points[2] = {-8, 5};      // curve -25 and 20
    EXPECT_EQ(kingAttack(material, points), ((17 * 20) >> 4) - ((16 * -25) >> 4));
    material.shelter[White] = 40;  // scale 32
    points[Black] = 30;            // curve 180
    EXPECT_EQ(kingAttack(material, points), 21 - 360);
}

}  // namespace
