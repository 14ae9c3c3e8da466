// Killers, history and the cutoff counters.
#include <gtest/gtest.h>

#include "engine/search/searchStatistics.h"
#include "searchTestSupport.h"

namespace {

using searchTest::gameMoveFromText;

// The members hold their values only after SetUp, because the move texts are looked up among the
// legal moves of the start position. A text that matches none leaves the move 0.
class SearchStatistics : public ::testing::Test {
protected:
    void SetUp() override {
        searchTest::setUpGame("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
        first = gameMoveFromText("g1f3");
        second = gameMoveFromText("e2e4");
    }
    SearchContext& context = gameContext();
    Move first = 0, second = 0;
};

TEST_F(SearchStatistics, HistoryBlocksByPieceCode) {
    // A white knight (code 10) from g1 (6) to f3 (21).
    EXPECT_EQ(historyIndex(context.board, first), 28672 + 6 * 64 + 21);
    // A block spans 64 * 64 = 4096 entries, one per from and to square: black king 5 * 4096, white
    // pawn 6 * 4096, white knight 7 * 4096.
    EXPECT_EQ(historyBase[makePiece(Black, King)], 20480);
    EXPECT_EQ(historyBase[makePiece(White, Pawn)], 24576);
}

TEST_F(SearchStatistics, NewKillerPushesTheOldOneDownTheSameOneChangesNothing) {
    updateKillersAndHistory(context, first, 2);
    updateKillersAndHistory(context, second, 2);
    EXPECT_EQ(context.killers[0][0], second);
    EXPECT_EQ(context.killers[0][1], first);
    updateKillersAndHistory(context, second, 3);
    EXPECT_EQ(context.killers[0][0], second);
    EXPECT_EQ(context.killers[0][1], first);
    // Each update adds the depth squared, here for depths 2 and 3, to an entry that starts at 0.
    EXPECT_EQ(context.history[historyIndex(context.board, second)], 4 + 9);
}

TEST_F(SearchStatistics, HistoryIsQuarteredWhenOneEntrySaturates) {
    int index = historyIndex(context.board, first);
    context.history[index] = 28000;
    // Two unrelated entries show that the whole table is scaled, not just the full one: (7 + 1) /
    // 4 = 2 and (2 + 1) / 4 = 0.
    context.history[5] = 7;
    context.history[6] = 2;
    updateKillersAndHistory(context, first, 24);
    EXPECT_EQ(context.history[index], 7144);  // (28576 + 1) / 4
    EXPECT_EQ(context.history[5], 2);
    EXPECT_EQ(context.history[6], 0);
}

TEST_F(SearchStatistics, CutCountersHalveAtTheLimit) {
    uint32_t& pair = context.cutStats[historyIndex(context.board, first)];
    EXPECT_EQ(pair, 0x00010001u);  // set up as hits 1, tries 1
    for (int i = 0; i < 16382; ++i) recordCutFailure(context, first);
    EXPECT_EQ(pair, 1u | 16383u << 16);
    // Tries would reach 16384, so both halves of the word are halved: tries to 8192, hits from 1
    // to 0.
    recordCutFailure(context, first);
    EXPECT_EQ(pair, 0u | 8192u << 16);

    uint32_t& other = context.cutStats[historyIndex(context.board, second)];
    // A success raises hits and tries together, so they stay equal and the ratio reads 16384, its
    // value for hits in every try.
    for (int i = 0; i < 16382; ++i) recordCutSuccess(context, second);
    EXPECT_EQ(other, 16383u | 16383u << 16);
    recordCutSuccess(context, second);
    EXPECT_EQ(other, 8192u | 8192u << 16);
    EXPECT_EQ(historyRatioOf(context, second), 16384u);
}

}  // namespace
