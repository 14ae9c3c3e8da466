// The material line behind the thinking line's continuation.
#include <gtest/gtest.h>

#include "engine/search/materialLine.h"
#include "engine/search/pvLine.h"
#include "searchTestSupport.h"

namespace {

using searchTest::coordinates;
using searchTest::setUpGame;

TEST(MaterialLine, TakesTheHangingQueen) {
    setUpGame("4k3/8/8/3q4/8/8/3R4/4K3 w - -");
    Move line[PvLineLength];
    // The value is the balance after the line, not the gain: White starts at 5 - 9 = -4 and has a
    // rook against a bare king once the queen is gone.
    EXPECT_EQ(materialLine(gameContext(), 2, -MateValue, MateValue, line), 5);
    EXPECT_EQ(coordinates(line[0]), "d2d5");
}

// The pawn on c6 guards the queen here, so the line has a recapture to get right as well.
TEST(MaterialLine, DepthZeroIsQuiescence) {
    setUpGame("4k3/8/2p5/3q4/8/8/3R4/4K3 w - -");
    Move zero[PvLineLength], minusOne[PvLineLength];
    int a = materialLine(gameContext(), 0, -MateValue, MateValue, zero);
    int b = materialLine(gameContext(), -1, -MateValue, MateValue, minusOne);
    EXPECT_EQ(a, b);
    // The loop goes on while either line still has a move, so a line that is merely a prefix of
    // the other fails.
    for (int i = 0; i < PvLineLength && (zero[i] != 0 || minusOne[i] != 0); ++i) EXPECT_EQ(zero[i], minusOne[i]);
}

TEST(MaterialLine, FailsHardAtBeta) {
    setUpGame("4k3/8/8/3q4/8/8/3R4/4K3 w - -");
    Move line[PvLineLength];
    // The true value of 5 lies above beta, so exactly 1 comes back, both from the full-width depth
    // and from the captures alone.
    EXPECT_EQ(materialLine(gameContext(), 2, -10, 1, line), 1);
    EXPECT_EQ(materialLine(gameContext(), -1, -10, 1, line), 1);
}

// Stalemate and checkmate look the same to this search: with no move to raise it, alpha comes back
// unchanged and the line is empty. Callers can't read a mate from the value.
TEST(MaterialLine, NoMoveAnswersAlpha) {
    Move line[PvLineLength];
    setUpGame("7k/5Q2/6K1/8/8/8/8/8 b - -");  // stalemate
    EXPECT_EQ(materialLine(gameContext(), 2, -7, 7, line), -7);
    EXPECT_EQ(line[0], 0);
    setUpGame("R5k1/5ppp/8/8/8/8/8/6K1 b - -");  // checkmate
    EXPECT_EQ(materialLine(gameContext(), 2, -7, 7, line), -7);
    EXPECT_EQ(materialLine(gameContext(), -1, -7, 7, line), -7);
}

TEST(MaterialLine, WorkStaysBoundedWherePromotionsPileUp) {
    // Six white pawns and seven black ones one step from queening: an unbounded search of the
    // captures and promotions would run for minutes.
    setUpGame("Q7/1PPPPPP1/7k/8/8/7K/ppppppp1/8 b - -");
    Board before = gameBoard();
    Move line[PvLineLength];
    int value = materialLine(gameContext(), 2, -MateValue, MateValue, line);
    // The node counter runs on from earlier work, so just its growth since the copy is measured.
    EXPECT_LT(gameBoard().nodes - before.nodes, 100000u);
    EXPECT_EQ(gameBoard().key, before.key);
    EXPECT_GE(value, -MateValue);
    EXPECT_LE(value, MateValue);
    EXPECT_NE(searchTest::gameMoveFromText(coordinates(line[0])), 0);  // the line starts legally
}

}  // namespace
