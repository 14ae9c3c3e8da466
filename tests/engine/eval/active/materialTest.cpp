// Material: counts read from the signature, and the trade correction.
#include "engine/eval/active/material.h"

#include <gtest/gtest.h>

#include "tests/engine/eval/active/evalTestSupport.h"

using namespace evalTest;

namespace {

TEST(Material, StartPositionCounts) {
    MaterialInfo material = readMaterial(setUpFen(StartPositionText).board.materialSig);
    for (int colour : {Black, White}) {
        EXPECT_EQ(material.pawnCount[colour], 8);
        EXPECT_EQ(material.knightCount[colour], 2);
        EXPECT_EQ(material.bishopCount[colour], 2);
        EXPECT_EQ(material.rookCount[colour], 2);
        EXPECT_EQ(material.queenCount[colour], 1);
        EXPECT_EQ(material.minors[colour], 4);
        // A queen counts as two majors, so two rooks and a queen make 4.
        EXPECT_EQ(material.majors[colour], 4);
        // Minors weigh 3, rooks 5 and queens 9: 4 * 3 + 2 * 5 + 9 = 31.
        EXPECT_EQ(material.pieceMaterial[colour], 31);
    }
    EXPECT_EQ(material.materialScore, 0);
    EXPECT_EQ(material.endgame, 0);
}

// Three is the highest count of a kind that reads back. With a fourth queen the count is 0, and
// the values derived from it drop to 0 too, while three queens still score 3 * 900 = 2700.
TEST(Material, AFourthPieceOfAKindReadsAsNone) {
    MaterialInfo material = readMaterial(setUpFen("QQQQk3/8/8/8/8/8/8/4K3 w - -").board.materialSig);
    EXPECT_EQ(material.queenCount[White], 0);
    EXPECT_EQ(material.pieceMaterial[White], 0);
    EXPECT_EQ(material.materialScore, 0);
    MaterialInfo three = readMaterial(setUpFen("QQQ1k3/8/8/8/8/8/8/4K3 w - -").board.materialSig);
    EXPECT_EQ(three.materialScore, 2700);
    EXPECT_EQ(three.endgame, 1);  // Black's pieceMaterial is below 15
}

// The correction follows the differences in minors and majors, from White's view. A queen for
// three minors is two majors up and three minors down, which gives -120. The exchange rows and the
// rook against two minors appear from both sides, so their signs must be opposite.
const FenCase tradeCases[] = {
    {"4k3/8/8/8/8/8/8/2B1K3 w - -", 0, "both below 4 in pieceMaterial"},
    {"r3k3/8/8/8/8/8/8/R2QK3 w - -", 120, "equal minors, a major more"},
    {"r3k2r/8/8/8/8/8/8/3QK3 w - -", 60, "equal minors and majors: queen against two rooks"},
    {"r3k3/8/8/8/8/8/8/RN2K3 w - -", 120, "a minor more, majors equal"},
    {"r3k3/8/8/8/8/8/8/1NB1K3 w - -", 120, "two minors for a rook"},
    {"r3k3/8/8/8/8/8/8/1N2K3 w - -", -30, "the exchange down"},
    {"1n2k3/8/8/8/8/8/8/R3K3 w - -", 30, "the exchange up"},
    {"1nb1k3/8/8/8/8/8/8/R3K3 w - -", -120, "a rook for two minors"},
    {"1nb1k3/1n6/8/8/8/8/8/3QK3 w - -", -120, "a queen for three minors"},
    {"1n2k3/8/8/8/8/8/8/3QK3 w - -", 0, "a queen against a knight: majors two apart, minors one"},
};

TEST(Material, TradeCorrection) {
    for (const FenCase& row : tradeCases) {
        // The signature alone is enough here, since the correction uses counts and not where the
        // pieces stand.
        MaterialInfo material = readMaterial(setUpFen(row.fen).board.materialSig);
        EXPECT_EQ(tradeCorrection(material), row.expected) << row.fen << " (" << row.why << ")";
    }
}

}  // namespace
