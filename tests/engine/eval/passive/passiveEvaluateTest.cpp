// The Passive evaluation: hand-checked values, draw scaling, the colour-flip property over move
// trees, the evaluation cache with the fifty-move scaling, and the material table's check words.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/eval/passive/materialTable.h"
#include "engine/eval/passive/passiveEval.h"
#include "tests/engine/eval/styleTestSupport.h"

namespace {

using styleTest::boardOf;
using styleTest::evaluateFen;

PassiveTerms termsOf(const std::string& fen) {
    PassiveTerms terms;
    passiveEvaluate(boardOf(fen), &terms);
    return terms;
}

struct FenCase {
    const char* fen;
    int expected;
    const char* why;
};

TEST(PassiveEvaluate, HandCheckedValues) {
    const FenCase cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 20, "phase 0, all symmetric: the tempo"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 20, "the tempo for Black"},
        // Rook mate: (3 - 7) x 15 + 2 x corner[e8] 90 + egMaterial 500.
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 620, "bare-king mate path"},
        {"4k3/8/8/8/8/8/8/R3K3 b - -", -620, "the same, Black to move"},
        // A pawn beside the bare king is no piece: the mate path still runs, 120 + egMaterial 590.
        {"4k3/4P3/8/8/8/8/8/R3K3 b - -", -710, "bare-king mate path past a pawn"},
        // mg = 75 + pst 65 + pawns -20 + tempo 20 + passer 70 = 210; eg = 90 + 0 - 20 + 10 + 20 +
        // (256 x (920 + (4 x 7 - 7) x 5) + 128) >> 8 = 1125; phase 255; Black's scale is 2 but
        // the score is White's: ((1125 - 210) x 255 + 210 x 256) >> 8 = 1121.
        {"8/P7/8/8/8/8/8/K6k w - -", 1121, "unstoppable a-pawn, base 920"},
        // The knight on b3 is not a pawn, so b2 is backward and open (mg 16, eg 10 against White)
        // beside Black's isolated blocked a4 (mg 10, eg 20 for White). mg = -245 - 10 - 6 + 20 - 8
        // = -249; eg = -230 + 10 + 10 + 10 - 8 = -208; ((41 x 245) + -249 x 256) >> 8 = -210.
        {"4k3/8/8/8/p7/Pn6/1P6/4K3 w - -", -210, "backward pawn behind a piece"},
        // Knight and pawn, the enemy king in front of the pawn on its sixth rank (relative rank 5,
        // below 6): White's scale 1, 140 x 1 >> 4.
        {"4k3/8/4P3/8/8/8/8/b3K1N1 w - -", 8, "knight and pawn held by the king in front"},
        {"4k3/8/8/8/8/8/8/1NN1K3 w - -", 0, "two knights without pawns: White's scale 0"},
        {"4k3/8/8/8/8/8/r7/R3K3 w - -", 0, "rook against rook without pawns: both scales 0"},
        {"4k3/8/8/8/8/8/q7/Q3K3 b - -", 0, "queen against queen without pawns"},
    };
    for (const FenCase& c : cases) EXPECT_EQ(evaluateFen(c.fen), c.expected) << c.fen << ": " << c.why;
}

// The pawn entry is keyed by the pawns alone: a position must score the same whichever position
// with its pawns filled the entry first.
TEST(PassiveEvaluate, PawnEntryDoesNotDependOnWhichPositionStoredIt) {
    const char* const sharingPawns[][2] = {
        // b2's front square b3 holds a knight in the first, is empty in the second.
        {"4k3/8/8/8/p7/Pn6/1P6/4K3 w - -", "4k3/8/8/8/p7/P7/1P6/4K2n w - -"},
        // Black's backward d6 with a white bishop on d5, and with d5 empty.
        {"4k3/8/3p4/2pB4/4P3/8/8/4K3 b - -", "4k3/8/3p4/2p5/4P3/8/8/3BK3 b - -"},
    };
    for (const auto& pair : sharingPawns) {
        for (int first = 0; first < 2; ++first) {
            const char* filler = pair[first];
            const char* reader = pair[first ^ 1];
            const int fresh = evaluateFen(reader);
            evaluateFen(filler);  // caches emptied, then the shared pawn entry stored
            const Board& board = positionTest::setUpBoard(reader);  // caches kept
            EXPECT_EQ(evaluate(board), fresh) << reader << " after " << filler;
        }
    }
}

// Only the attacker's pieces and king beside the bare king send the position to the full
// evaluation; its pawns do not.
TEST(PassiveEvaluate, BareKingMatePathByWhatStandsBesideTheKing) {
    const struct {
        const char* fen;
        PassiveExit exit;
    } cases[] = {
        {"4k3/4P3/8/8/8/8/8/R3K3 b - -", PassiveExit::BareKingMate},
        {"7r/8/8/8/8/5k2/4p3/4K3 w - -", PassiveExit::BareKingMate},
        {"4k3/3R4/8/8/8/8/8/4K3 b - -", PassiveExit::Full},
        {"7r/8/8/8/8/5k2/4n3/4K3 w - -", PassiveExit::Full},
    };
    for (const auto& c : cases) EXPECT_EQ(termsOf(c.fen).exit, c.exit) << c.fen;
}

TEST(PassiveEvaluate, OppositeBishopsHalveAFullScale) {
    // Two pawns each keep both exponents at 5; bishops on e7 (dark) and e2 (light).
    const PassiveTerms opposite = termsOf("4k3/4b1p1/8/3p4/3P4/8/4BP2/4K3 w - -");
    EXPECT_EQ(opposite.scale[0], 8);
    EXPECT_EQ(opposite.scale[1], 8);
    const PassiveTerms same = termsOf("4k3/4b1p1/8/3p4/3P4/8/3B1P2/4K3 w - -");
    EXPECT_EQ(same.scale[0], 16);
    EXPECT_EQ(same.scale[1], 16);
}

TEST(PassiveEvaluate, LonePawnRecognisersLowerTheScale) {
    // A rook pawn whose promotion square the defending king holds, no bishop of its colour.
    EXPECT_EQ(termsOf("k7/8/P7/8/8/8/8/4K2b w - -").scale[White], 0);
    EXPECT_EQ(evaluateFen("1k6/8/P7/8/8/8/8/4K2b w - -"), 0);
    // Knight and pawn with the enemy king in front of the pawn: scale 1 up to the pawn's sixth
    // rank; on its seventh the table's scale 4 (a single pawn against a minor) stays.
    const struct {
        const char* fen;
        int side, scale;
    } knightAndPawn[] = {
        {"8/1k6/8/1P6/1N6/8/8/4K2b w - -", White, 1},
        {"4k3/8/4P3/8/8/8/8/b3K1N1 w - -", White, 1},
        {"4k3/4P3/8/8/8/8/8/b3K1N1 w - -", White, 4},
        {"B3k1n1/8/8/8/8/4p3/8/4K3 b - -", Black, 1},
        {"B3k1n1/8/8/8/8/8/4p3/4K3 b - -", Black, 4},
    };
    for (const auto& c : knightAndPawn) EXPECT_EQ(termsOf(c.fen).scale[c.side], c.scale) << c.fen;
    // Queen against a c-pawn on its seventh rank with its king beside it, the other king far:
    // t = 4 - 1 (the pawn's side to move) is less than the distance 5 to the promotion square.
    const PassiveTerms queenPawn = termsOf("8/8/8/8/8/8/2pk4/Q6K b - -");
    EXPECT_EQ(queenPawn.scale[0], 1);
    EXPECT_EQ(queenPawn.scale[1], 1);
    // With the white king near, no draw.
    EXPECT_EQ(termsOf("8/8/8/8/8/4K3/2pk4/Q7 b - -").scale[White], 16);
}

// Every term of the flipped position is the negated term; the result differs at most by the
// rounding of the arithmetic shifts.
// Set-up accepts pawns on their last rank, which no game reaches: with no square ahead of them
// they are no passers (their square ahead was read from before the board).
TEST(PassiveEvaluate, PawnsOnTheirLastRankAreNoPassers) {
    const char* cases[] = {
        "4k2r/6K1/8/8/8/b7/8/7p b - -",
        "P3k3/8/8/8/8/8/8/4K3 w - -",
        "PPPPPPPP/4k3/8/8/8/8/4K3/pppppppp w - -",
    };
    for (const char* fen : cases) {
        const PassiveTerms terms = termsOf(fen);
        EXPECT_EQ(terms.passers.mg, 0) << fen;
        EXPECT_EQ(terms.passers.eg, 0) << fen;
    }
}

TEST(PassiveEvaluate, ColourFlipNegatesEveryTerm) {
    styleTest::forEachFlippedNode([](const Board& board, const Board& flipped, const std::string& fen) {
        PassiveTerms original, mirror;
        passiveEvaluate(board, &original);
        passiveEvaluate(flipped, &mirror);
        auto negated = [](PhasePair a, PhasePair b) { return a.mg == -b.mg && a.eg == -b.eg; };
        ASSERT_EQ(original.exit, mirror.exit) << fen;
        ASSERT_TRUE(negated(original.material, mirror.material)) << fen;
        ASSERT_TRUE(negated(original.pieceSquares, mirror.pieceSquares)) << fen;
        ASSERT_TRUE(negated(original.pawns, mirror.pawns)) << fen;
        ASSERT_TRUE(negated(original.passers, mirror.passers)) << fen;
        ASSERT_TRUE(negated(original.patterns, mirror.patterns)) << fen;
        ASSERT_TRUE(negated(original.knights, mirror.knights) && negated(original.bishops, mirror.bishops) &&
                    negated(original.rooks, mirror.rooks) && negated(original.queens, mirror.queens))
            << fen;
        ASSERT_EQ(original.kingSafety[0], mirror.kingSafety[1]) << fen;
        ASSERT_EQ(original.scale[0], mirror.scale[1]) << fen;
        ASSERT_LE(std::abs(original.final - mirror.final), 1) << fen;
    });
}

TEST(PassiveEvaluate, CachedScoreIsScaledByTheFiftyMoveCounterOnEveryHit) {
    const Board& board = boardOf("4k3/8/8/8/8/8/8/R3K3 w - -");
    ASSERT_EQ(evaluate(board), 620);
    Board later = board;
    later.state.halfmoveClock = 75;
    EXPECT_EQ(evaluate(later), 310);  // a cache hit, scaled
    later.state.halfmoveClock = 100;
    EXPECT_EQ(evaluate(later), 0);
    EXPECT_EQ(evaluate(board), 620);  // the cache keeps the unscaled score
    later.state.halfmoveClock = 75;
    clearEvalCaches();
    EXPECT_EQ(evaluate(later), 310);  // computed afresh, scaled the same
}

TEST(PassiveMaterialTable, EntriesAreCheckedAgainstTheSignature) {
    const Board& board = boardOf("4k3/8/8/8/8/8/8/R3K3 w - -");
    const int phase = int8_t(board.state.eval.gamePhase);
    const PassiveMaterial computed = computeMaterial(board.materialSig, phase);
    EXPECT_EQ(computed.mgMaterial, 500);
    EXPECT_EQ(computed.flags[White] & CanMateBareKing, CanMateBareKing);
    probeMaterial(board.materialSig, phase);
    // A word changed under the entry (a torn write) fails the check and is recomputed.
    MaterialTableEntry& entry = passiveMaterialTable[materialHash(board.materialSig)];
    entry.words[2].store(entry.words[2].load() ^ 0x100);
    EXPECT_EQ(probeMaterial(board.materialSig, phase).mgMaterial, 500);
    // A cleared entry would pass the check for bare kings; it is not taken for one.
    clearEvalCaches();
    EXPECT_TRUE(probeMaterial(0, 24).flags[Black] & InsufficientMaterial);
}

}  // namespace
