// The search's recognised draws of the Passive builds: king and pawn against king, the bishop of
// the wrong colour with a rook pawn, and material that cannot win; the searches score them 0.
#include <gtest/gtest.h>

#include "engine/eval/evaluate.h"
#include "engine/search/mainSearch.h"
#include "engine/search/pvLine.h"
#include "tests/engine/eval/styleTestSupport.h"
#include "tests/engine/search/searchTestSupport.h"

namespace {

bool recognised(const char* fen) { return isRecognisedDraw(styleTest::boardOf(fen)); }

TEST(RecognisedDraw, DefendingKingInFrontOfThePawnHoldsWhoeverMovesAndWhereverTheKingStands) {
    for (const char* side : {"w", "b"}) {
        EXPECT_TRUE(recognised((std::string("8/8/4k3/4P3/8/8/8/4K3 ") + side + " - -").c_str())) << side;
        EXPECT_TRUE(recognised((std::string("8/8/4k3/4P3/8/8/8/K7 ") + side + " - -").c_str())) << side;
        EXPECT_TRUE(recognised((std::string("8/8/4k3/4P3/3K4/8/8/8 ") + side + " - -").c_str())) << side;
        EXPECT_TRUE(recognised((std::string("8/8/4k3/4P3/8/8/8/7K ") + side + " - -").c_str())) << side;
        // The same for Black's pawn.
        EXPECT_TRUE(recognised((std::string("4k3/8/8/8/4p3/4K3/8/8 ") + side + " - -").c_str())) << side;
    }
}

TEST(RecognisedDraw, CasesTheRulesSendElsewhere) {
    struct Case {
        const char* fen;
        bool draw;
        const char* why;
    } cases[] = {
        {"3k4/8/3PK3/8/8/8/8/8 w - -", false, "d-pawn: the rook-pawn rule gives no draw"},
        {"8/1k6/8/8/8/8/P7/2B1K3 w - -", true, "a-pawn, bishop on a1's colour, king next to a8"},
        {"8/1k6/8/8/8/8/P7/1B2K3 w - -", false, "a-pawn with the bishop that covers a8"},
        {"k7/8/8/8/8/8/7p/4b2K b - -", true, "Black's h-pawn, its bishop not of h1's colour"},
        {"k7/8/8/8/8/8/7p/5b1K b - -", false, "Black's h-pawn with the bishop that covers h1"},
        {"7k/8/8/8/8/8/P7/K7 w - -", false, "a-pawn, defending king far from a8"},
        {"k7/8/8/8/8/8/P7/K7 w - -", true, "a-pawn, defending king in the corner"},
        {"4k3/8/8/8/8/8/8/2B1K3 w - -", true, "a lone bishop"},
        {"4k3/8/8/2n5/8/8/8/2B1K3 w - -", true, "a minor each"},
        {"4k3/8/8/8/8/8/8/1NN1K3 w - -", false, "two knights: not recognised, only scaled"},
        {"4k3/8/8/8/8/8/8/R3K3 w - -", false, "a rook"},
        {"4k3/4p3/8/8/8/8/4P3/4K3 w - -", false, "a pawn each"},
    };
    for (const Case& c : cases) EXPECT_EQ(recognised(c.fen), c.draw) << c.fen << ": " << c.why;
}

TEST(RecognisedDraw, TheSearchesScoreTheNodeZeroAtOnce) {
    // White's extra pawn would be worth a lot to the evaluation; the node never gets that far.
    searchTest::setUpGame("8/8/4k3/4P3/8/8/8/4K3 w - -");
    SearchContext& context = gameContext();
    ASSERT_GT(evaluate(context.board), 50);
    EXPECT_TRUE(isDrawAtNode(context));
    Move pv[PvLineLength];
    EXPECT_EQ(pvSearch(context, -MateValue, MateValue, 4, pv, 0), 0);
    EXPECT_EQ(zeroWindowSearch(context, 1, 4, pv), 0);
    EXPECT_EQ(pv[0], 0);
}

}  // namespace
