// The thinking record and the thinking line: when the record takes a result, the score
// display with its jitter and mate shift, and the exact line.
#include <gtest/gtest.h>

#include <regex>

#include "engine/frontend/gameRecord.h"
#include "engine/frontend/searchDisplay.h"
#include "engine/frontend/thinkingLine.h"
#include "engine/position/tables.h"
#include "../search/searchTestSupport.h"

namespace {

using searchTest::gameMoveFromText;

// Checks two ways of showing a search result: the jittered score and line printed from
// thinkingRecord, and the plain line that formatThinkingLine writes into a buffer. The first path
// runs from searchRecord through updateThinkingRecord into thinkingRecord, then through gameMake
// to printThinkingLine, which continues from the position after the played move. Scores, flags and
// the random seed are globals, so the tests set the ones they depend on before they compare.
TEST(ThinkingLine, MateScoresShiftWithoutJitterZeroStaysZero) {
    uint32_t seed = randomSeed;
    // 29795 - 8192 = 21603; negative mates move toward zero by the same amount.
    EXPECT_EQ(displayedScore(29795), 21603);
    EXPECT_EQ(displayedScore(-29796), -21604);
    EXPECT_EQ(displayedScore(24001), 24001 - 8192);
    EXPECT_EQ(displayedScore(0), 0);
    EXPECT_EQ(randomSeed, seed) << "no step for mates and 0";
}

TEST(SearchDisplay, ScoresInCentipawnsAndMatesInMoves) {
    uint32_t seed = randomSeed;
    // A mate n plies away shows as 100000 + (n + 1) / 2 in whole numbers: 3 plies give 100002 and
    // 40 give 100020. A score equal to MateThreshold still counts as ordinary.
    const struct {
        int32_t score;
        int32_t shown;
    } cases[] = {
        {35, 35},   {-35, -35},  {0, 0},  {MateThreshold, MateThreshold}, {-MateThreshold, -MateThreshold},
        {MateValue - 1, 100001},    // mates with its next move
        {MateValue - 3, 100002},    {MateValue - 5, 100003},   {MateValue - 40, 100020},
        {-(MateValue - 2), -100001},  // mated after one move of its own
        {-(MateValue - 4), -100002},  {-MateValue, -100000},   // mated on the board
    };
    for (const auto& c : cases) EXPECT_EQ(protocolScore(c.score), c.shown) << c.score;
    EXPECT_EQ(randomSeed, seed) << "no jitter";
}

TEST(SearchDisplay, LineHasPlyScoreCentisecondsNodesAndCoordinates) {
    searchTest::setUpGame("7k/4P3/8/8/8/8/8/K7 w - -");
    Move pv[] = {gameMoveFromText("e7e8q"), 0};
    char text[200];
    // 2359 ms must be cut to 235 centiseconds, and the node count is above 32 bits. The 0 after
    // the move ends the line.
    int length = formatThinkingLine(text, int(sizeof text), 9, MateValue - 1, 2359, 6000000000ull, pv);
    EXPECT_EQ(std::string(text, size_t(length)), "9 100001 235 6000000000 e7e8q");
    Move none[] = {0};
    length = formatThinkingLine(text, int(sizeof text), 1, -7, 0, 0, none);
    // The buffer held the longer first line, so this comparison also depends on the terminator
    // written after the shorter text.
    EXPECT_EQ(std::string(text), "1 -7 0 0");
}

TEST(ThinkingLine, OtherScoresJitterByOneRandomStep) {
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu, 0x7FFFFFE0u}) {
        randomSeed = seed;
        // The low five bits give 0 to 31, and taking off 15 leaves -15 to +16, so 35 is shown as
        // 20 to 51.
        uint32_t next = seed * 1103515245u + 12345u;
        int32_t shown = displayedScore(35);
        EXPECT_EQ(shown, 35 + int32_t(next & 31) - 15);
        EXPECT_GE(shown, 20);
        EXPECT_LE(shown, 51);
        EXPECT_EQ(randomSeed, next);
    }
    randomSeed = 0;
    // Seed 0 steps to 12345, whose low five bits are 25, so -24000 shows as -23990. A size of
    // 24000 still jitters, while 24001 is shifted as a mate.
    EXPECT_EQ(displayedScore(-24000), -24000 + int32_t((12345u) & 31) - 15);
}

class ThinkingRecordUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        searchTest::prepareEngine();
        thinkingRecord = ThinkingRecord{};
        gameRecord.modeFlags = postOn;
        searchRecord = SearchRecord{};
        searchRecord.score = 35;
        // Depth 7 and 100 ms are the smallest values the record accepts, so the tests can step
        // just below either one. The pv entries are distinct numbers for comparing, not playable
        // moves.
        searchRecord.depth = 7;
        searchRecord.elapsed = 100;
        searchRecord.nodes = 1234567;
        for (int i = 0; i < 8; ++i) searchRecord.pv[i] = Move(100 + i);
    }
    void TearDown() override { gameRecord.modeFlags = 0; }
};

TEST_F(ThinkingRecordUpdate, TakesDeepEnoughResultsOnlyWithPostOn) {
    updateThinkingRecord();
    EXPECT_EQ(thinkingRecord.depth, 7);
    EXPECT_EQ(thinkingRecord.score, 35);
    EXPECT_EQ(thinkingRecord.elapsed, 100);
    EXPECT_EQ(thinkingRecord.nodes, 1234567u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(thinkingRecord.line[i], Move(100 + i));

    // Each row breaks one condition and meets the other two: depth 6, 99 ms, or post switched off.
    // The score of -1 would show up if the record took it.
    const struct { int depth, elapsed; uint8_t flags; } refused[] = {
        {6, 5000, postOn}, {9, 99, postOn}, {9, 5000, 0}};
    for (const auto& r : refused) {
        searchRecord.depth = r.depth;
        searchRecord.elapsed = r.elapsed;
        searchRecord.score = -1;
        gameRecord.modeFlags = r.flags;
        updateThinkingRecord();
        EXPECT_EQ(thinkingRecord.score, 35) << r.depth << " " << r.elapsed;
    }
}

TEST_F(ThinkingRecordUpdate, PrintsOneLineWithTheMovePlayedAndTheContinuation) {
    searchTest::setUpGame("4k3/8/8/3q4/8/8/3R4/4K3 b - -");
    gameRecord.modeFlags = postOn;
    searchRecord.depth = 9;
    searchRecord.elapsed = 2350;
    updateThinkingRecord();
    // The engine (black) played Kf7; the game position is white to move after it.
    Move played = gameMoveFromText("e8f7");
    // The move must be on the board before printing, because the continuation d2d5 is White's
    // reply to it.
    ASSERT_TRUE(gameMake(played));
    testing::internal::CaptureStdout();
    printThinkingLine(played);
    std::string text = testing::internal::GetCapturedStdout();
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, std::regex("9 (-?[0-9]+) 235 1234567 e8f7 d2d5 (.*)\r\n")))
        << text;
    int shown = std::stoi(match[1]);
    EXPECT_GE(shown, 20);
    EXPECT_LE(shown, 51);
    // The played move replaces the pv entry 100 that the record had copied, and the last slot
    // stays 0 as the end mark.
    EXPECT_EQ(thinkingRecord.line[0], played);
    EXPECT_EQ(thinkingRecord.line[6], 0);
}

TEST_F(ThinkingRecordUpdate, PromotionsShowSixCharactersAndPostOffPrintsNothing) {
    searchTest::setUpGame("8/P6k/8/8/8/8/8/K7 w - -");
    gameRecord.modeFlags = postOn;
    thinkingRecord.depth = 8;
    // A score of 0 gets no jitter, so the expected text can name it exactly; 99 ms is cut to 9
    // centiseconds.
    thinkingRecord.score = 0;
    thinkingRecord.elapsed = 99;
    thinkingRecord.nodes = 0x100000005ULL;  // the low 32 bits are shown
    Move played = gameMoveFromText("a1b2");
    ASSERT_TRUE(gameMake(played));
    testing::internal::CaptureStdout();
    printThinkingLine(played);
    std::string text = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::regex_match(text, std::regex("8 0 9 5 a1b2 [a-h][1-8][a-h][1-8] a7a8=q (.*)\r\n"))) << text;

    gameRecord.modeFlags = 0;
    // Clearing the slot first proves that the call fills it again, even though nothing is printed.
    thinkingRecord.line[1] = 0;
    testing::internal::CaptureStdout();
    printThinkingLine(played);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(thinkingRecord.line[1], 0) << "the continuation is computed all the same";
}

}  // namespace
