// The Inert evaluation: hand-checked values, the tempo of the side to move, the colour-flip
// property over move trees, and the pawn table's shelter slots.
#include <gtest/gtest.h>

#include "engine/eval/inert/inertEval.h"
#include "tests/engine/eval/styleTestSupport.h"

namespace {

using styleTest::boardOf;
using styleTest::evaluateFen;

TEST(InertEvaluate, HandCheckedValues) {
    struct Case {
        const char* fen;
        int expected;
        const char* why;
    } cases[] = {
        // Kings e1 and e8: B = -802 + 802; 24 x 0 / 768 + 3.
        {"4k3/8/8/8/8/8/8/4K3 w - -", 3, "bare kings: the tempo"},
        // B = -802 - 401 = -1203: -28872 / 768 = -37, + 3.
        {"8/8/4k3/8/8/8/8/4K3 w - -", -34, "bare kings, the kings' B difference / 32"},
        {"8/8/4k3/8/8/8/8/4K3 b - -", 40, "the same, Black to move: 6 - v"},
        // Material 5399; pst A 181, B -97; isolated unopposed pawn a -1846, b -648; passed on
        // relative rank 2: b + 292. A = 5580 - 923, B = 5302 - 178 = 5124; 24 x 5124 / 768 + 3.
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", 163, "king and pawn against king"},
        // Mate path: (3 - 5) x 15 + 2 x corner[e6] 50 = 70, plus the material
        // (5 x 3399 + (171 - 123) / 8) / 32 = 531.
        {"8/8/4k3/8/8/8/4R3/4K3 w - -", 601, "rook mate against the bare king"},
        // A pawn beside the bare king is no piece: (3 - 7) x 15 + 2 x corner[e8] 90 = 120, plus
        // (6 x 3399 + (-349 / 8)) / 32 = 635; Black to move: 6 - 755.
        {"4k3/4P3/8/8/8/8/8/R3K3 b - -", -749, "bare-king mate path past a pawn"},
    };
    for (const auto& c : cases) EXPECT_EQ(evaluateFen(c.fen), c.expected) << c.fen << ": " << c.why;
}

// Only the attacker's pieces and king beside the bare king send the position to the full
// evaluation; its pawns do not.
TEST(InertEvaluate, BareKingMatePathByWhatStandsBesideTheKing) {
    const struct {
        const char* fen;
        InertExit exit;
    } cases[] = {
        {"4k3/4P3/8/8/8/8/8/R3K3 b - -", InertExit::BareKingMate},
        {"7r/8/8/8/8/5k2/4p3/4K3 w - -", InertExit::BareKingMate},
        {"4k3/3R4/8/8/8/8/8/4K3 b - -", InertExit::Full},
        {"7r/8/8/8/8/5k2/4n3/4K3 w - -", InertExit::Full},
    };
    for (const auto& c : cases) {
        InertTerms terms;
        inertEvaluate(boardOf(c.fen), &terms);
        EXPECT_EQ(terms.exit, c.exit) << c.fen;
    }
}

TEST(InertEvaluate, SideToMoveDiffersBySixBeforeAnyOtherAsymmetry) {
    for (const char* placement : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "4k3/8/8/8/8/8/4P3/4K3",
                                  "r1bqk2r/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2QK2R"}) {
        const int white = evaluateFen(std::string(placement) + " w - -");
        const int black = evaluateFen(std::string(placement) + " b - -");
        EXPECT_EQ(white + black, 6) << placement;
    }
}

// A third knight, bishop or rook runs into the next field of materialIndex, which is not
// symmetric between the colours.
bool countsFitTheIndex(const Board& board) {
    for (int colour = 0; colour < 2; ++colour) {
        for (int type : {Knight, Bishop, Rook}) {
            if (popCount(piecesOf(board, type, colour)) > 2) return false;
        }
    }
    return true;
}

// Where the material fits the table, every term of the flipped position is the negated term and
// the side to move scores the same (the bare-king mate path has no tempo and is left out).
// Set-up accepts pawns on their last rank, which no game reaches: with no square ahead of them
// they are no passers (their square ahead was read from before the board).
TEST(InertEvaluate, PawnsOnTheirLastRankAreNoPassers) {
    const char* cases[] = {
        "4k2r/6K1/8/8/8/b7/8/7p b - -",
        "P3k3/8/8/8/8/8/8/4K3 w - -",
        "PPPPPPPP/4k3/8/8/8/8/4K3/pppppppp w - -",
    };
    for (const char* fen : cases) {
        InertTerms terms;
        inertEvaluate(boardOf(fen), &terms);
        EXPECT_EQ(terms.passers.a, 0) << fen;
        EXPECT_EQ(terms.passers.b, 0) << fen;
    }
}

TEST(InertEvaluate, ColourFlipNegatesEveryTerm) {
    styleTest::forEachFlippedNode([](const Board& board, const Board& flipped, const std::string& fen) {
        if (!countsFitTheIndex(board)) return;
        InertTerms original, mirror;
        inertEvaluate(board, &original);
        inertEvaluate(flipped, &mirror);
        ASSERT_EQ(original.exit, mirror.exit) << fen;
        if (original.exit == InertExit::BareKingMate) return;
        auto negated = [](WalkPair a, WalkPair b) { return a.a == -b.a && a.b == -b.b; };
        ASSERT_EQ(original.material, -mirror.material) << fen;
        ASSERT_TRUE(negated(original.pieceSquares, mirror.pieceSquares)) << fen;
        ASSERT_TRUE(negated(original.pawns, mirror.pawns)) << fen;
        ASSERT_TRUE(negated(original.passers, mirror.passers)) << fen;
        ASSERT_TRUE(negated(original.patterns, mirror.patterns)) << fen;
        ASSERT_TRUE(negated(original.knights, mirror.knights) && negated(original.bishops, mirror.bishops) &&
                    negated(original.rooks, mirror.rooks) && negated(original.queens, mirror.queens))
            << fen;
        ASSERT_EQ(original.kingDanger[0], mirror.kingDanger[1]) << fen;
        ASSERT_EQ(original.final, mirror.final) << fen;
    });
}

TEST(InertEvaluate, ShelterSlotsOfTheStartPosition) {
    const InertPawns pawns = analyseInertPawns(boardOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"));
    for (int colour = 0; colour < 2; ++colour) {
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(pawns.shelterSlots[colour][slot], 794);
    }
    // Castled king with h3 played, and an enemy pawn on g4 storming the slot (relative rank 4).
    const InertPawns castled = analyseInertPawns(boardOf("4k3/8/8/8/6p1/7P/5PP1/6K1 w - -"));
    EXPECT_EQ(castled.shelterSlots[White][2], 214 + 653);
    EXPECT_EQ(castled.passedFiles[White], 0);
}

}  // namespace
