// The quiescence search: the cornered bare king, mates and repetitions inside it, losing
// captures left out, quiet checks near the top only.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/search/pvLine.h"
#include "engine/search/quiescence.h"
#include "engine/search/quiescencePicker.h"
#include "searchTestSupport.h"

namespace {

using searchTest::coordinates;
using searchTest::gameMoveFromText;
using searchTest::setUpGame;

std::vector<std::string> pickQuiescence(bool withChecks) {
    QuiescencePicker picker;
    initQuiescencePicker(gameContext(), picker, withChecks);
    std::vector<std::string> moves;
    while (Move move = nextQuiescenceMove(picker)) moves.push_back(coordinates(move));
    return moves;
}

TEST(Quiescence, CorneredBareKingIsStalemate) {
    setUpGame("7k/R7/8/8/8/8/8/K5R1 b - -");
    Move pv[PvLineLength];
    EXPECT_EQ(quiesce(gameContext(), -100, 100, 0, pv), 0);
    // With one flight square left the evaluation speaks.
    setUpGame("7k/R7/8/8/8/8/8/K7 b - -");
    EXPECT_LT(quiesce(gameContext(), -30000, 30000, 0, pv), -400);
}

TEST(Quiescence, MateInsideScoresItsDistance) {
    setUpGame("R5k1/5ppp/8/8/8/8/8/6K1 b - -");
    gameContext().board.ply = 5;
    Move pv[PvLineLength];
    EXPECT_EQ(quiesceEvasions(gameContext(), -MateValue, MateValue, 0, pv), 5 - MateValue);
    EXPECT_EQ(quiescenceByCheck[1], &quiesceEvasions);
    EXPECT_EQ(quiescenceByCheck[0], &quiesce);
}

TEST(Quiescence, RepetitionScoresZero) {
    setUpGame("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    for (const char* text : {"g1f3", "g8f6", "f3g1", "f6g8"}) ASSERT_TRUE(gameMake(gameMoveFromText(text)));
    gameContext().board.ply = 0;
    Move pv[PvLineLength];
    EXPECT_EQ(quiesce(gameContext(), -MateValue, MateValue, 0, pv), 0);
}

TEST(Quiescence, WinsTheHangingPieceAndStandsPatOtherwise) {
    setUpGame("4k3/8/8/3q4/8/8/3R4/4K3 w - -");
    Move pv[PvLineLength];
    int value = quiesce(gameContext(), -MateValue, MateValue, 0, pv);
    EXPECT_EQ(coordinates(pv[0]), "d2d5");
    EXPECT_GT(value, 0);
    setUpGame("4k3/8/2p5/3p4/8/8/8/3QK3 w - -");  // only a losing capture
    value = quiesce(gameContext(), -MateValue, MateValue, 0, pv);
    EXPECT_EQ(pv[0], 0);
}

TEST(Quiescence, PickerDropsLosingCapturesAndAddsSafeQuietChecks) {
    // Qxd5 loses the queen to the pawn, Rxa6 wins a knight; Qh5 checks safely, Qe2 too.
    setUpGame("4k3/8/n1p5/3p4/8/8/R7/3Q3K w - -");
    std::vector<std::string> captures = pickQuiescence(false);
    EXPECT_EQ(captures, std::vector<std::string>{"a2a6"});
    std::vector<std::string> withChecks = pickQuiescence(true);
    ASSERT_GE(withChecks.size(), 3u);
    EXPECT_EQ(withChecks[0], "a2a6");
    EXPECT_NE(std::find(withChecks.begin(), withChecks.end(), "d1h5"), withChecks.end());
    EXPECT_NE(std::find(withChecks.begin(), withChecks.end(), "d1e2"), withChecks.end());
    EXPECT_EQ(std::find(withChecks.begin(), withChecks.end(), "d1d5"), withChecks.end());
}

TEST(Quiescence, QuietChecksBelowThePrincipalVariationGoOnePlyDeeper) {
    setUpGame("4k3/8/8/8/8/8/8/3QK3 w - -");
    SearchContext& context = gameContext();
    // Check depth 0 is the first quiescence ply, -1 the second.
    context.quiescenceCheckThreshold = 0;   // below a zero-window node
    QuiescencePicker picker;
    initQuiescencePicker(context, picker, -1 >= context.quiescenceCheckThreshold);
    EXPECT_EQ(nextQuiescenceMove(picker), 0);
    context.quiescenceCheckThreshold = -1;  // below a principal-variation node
    initQuiescencePicker(context, picker, -1 >= context.quiescenceCheckThreshold);
    EXPECT_NE(nextQuiescenceMove(picker), 0);
}

}  // namespace
