// Draw rules: repetition for the search and for the driver, the fifty-move rule with and
// without mate, and no repetition across a null move.
#include "engine/position/drawRules.h"

#include <gtest/gtest.h>

#include "tests/engine/position/positionTestSupport.h"

using namespace positionTest;

namespace {

void play(Position& context, const char* text) {
    UndoRecord record;  // never taken back here
    saveState(context, record);
    makeMove(context, record, wordOf(text), -1);
}

TEST(DrawRules, KnightShuffleDrawsForTheSearchAtOnceAndForTheDriverOnTheFourthOccurrence) {
    Position& context = setUpContext(StartPositionText);
    const uint64_t startKey = context.board.key;
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int cycle = 1; cycle <= 3; ++cycle) {
        for (int i = 0; i < 4; ++i) {
            play(context, shuffle[i]);
            // In later cycles every position has occurred before.
            EXPECT_EQ(isDrawBySearchRules(context), cycle > 1 || i == 3) << cycle << " " << i;
        }
        EXPECT_EQ(context.board.key, startKey);
        EXPECT_EQ(isDrawnGame(context), cycle == 3) << cycle;
    }
}

TEST(DrawRules, RepetitionIsNotSeenPastAPawnMove) {
    Position& context = setUpContext(StartPositionText);
    for (const char* move : {"g1f3", "g8f6", "f3g1", "f6g8", "e2e3", "e7e6"}) play(context, move);
    for (const char* move : {"g1f3", "g8f6", "f3g1"}) play(context, move);
    EXPECT_FALSE(isDrawBySearchRules(context));
    play(context, "f6g8");
    EXPECT_TRUE(isDrawBySearchRules(context));  // the position after e7e6, four plies back
}

TEST(DrawRules, NoRepetitionAcrossANullMove) {
    Position& context = setUpContext(StartPositionText);
    play(context, "g1f3");
    play(context, "g8f6");
    UndoRecord record;
    saveState(context, record);
    makeNull(context);
    play(context, "f6g8");
    play(context, "f3g1");
    // Black to move in the start position's placement, but the null move reset the clock.
    EXPECT_FALSE(isDrawBySearchRules(context));
}

TEST(DrawRules, FiftyMoveRuleWithAndWithoutMate) {
    struct Case {
        const char* what;
        const char* fen;
        int clock;
        bool searchDraw;
        bool gameDraw;
    };
    const Case cases[] = {
        {"quiet position at 100", "7k/8/8/8/8/8/8/K7 b - - 0 1", 100, true, true},
        {"quiet position at 99", "7k/8/8/8/8/8/8/K7 b - - 0 1", 99, false, false},
        {"checkmate at 100", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 100, true, false},
        {"check with an escape at 100", "7k/8/8/8/8/8/8/K6Q b - - 0 1", 100, true, true},
        {"checkmate past 100", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 101, true, true},
        {"short clock", "7k/8/8/8/8/8/8/K7 b - - 0 1", 3, false, false},
    };
    for (const Case& item : cases) {
        Position& context = setUpContext(item.fen);
        context.board.state.halfmoveClock = int16_t(item.clock);
        context.board.positionIndex = int16_t(item.clock);  // a history as long as the clock
        EXPECT_EQ(isDrawBySearchRules(context), item.searchDraw) << item.what;
        EXPECT_EQ(isDrawnGame(context), item.gameDraw) << item.what;
    }
}

}  // namespace
