// "go" fields to search limits: the clock of the side to move under the engine's time rules,
// the fixed time, and the depth, mate and node bounds.
#include <gtest/gtest.h>

#include "engine/frontend/uciGo.h"
#include "engine/position/types.h"

namespace {

struct LimitCase {
    const char* name;
    const char* fields;
    int side;
    bool ponderOption;
    uint8_t mode;
    int32_t soft;  // -1: no time limit
    int32_t hard;
    int32_t maxDepth;
    uint64_t nodeLimit;
    bool waits;
};

constexpr int32_t None = -1;

const LimitCase limitCases[] = {
    // 300 s with 32 moves to go: 299 s over 32 moves, the hard limit three targets.
    {"WhiteClockWithMovesToGo", "wtime 300000 btime 1000 movestogo 32", White, false, 1, 9343, 28029, 64, 0, false},
    {"MovesToGoAbove32CountAs32", "wtime 300000 btime 1000 movestogo 40", White, false, 1, 9343, 28029, 64, 0, false},
    // Black's clock of one second keeps half of itself back.
    {"BlackReadsItsOwnClock", "wtime 300000 btime 1000 movestogo 32", Black, false, 1, 15, 45, 64, 0, false},
    // 120 s + 12 s: 119 s + 28 increments over 29 moves; hard capped at the available time.
    {"IncrementOfTheSideToMove", "wtime 120000 btime 5 winc 12000 binc 0", White, false, 1, 15689, 47067, 64, 0, false},
    {"PonderOptionStretchesTheTarget", "wtime 300000 btime 300000 movestogo 32", White, true, 1, 11678, 35034, 64, 0, false},
    // A tick and a little before the time is up; half of a very short time.
    {"MoveTimeIsBothLimits", "movetime 2500 wtime 100000", White, false, 1, 2440, 2440, 64, 0, false},
    {"ShortMoveTimeKeepsHalf", "movetime 30", White, false, 1, 15, 15, 64, 0, false},
    {"DepthBoundsTheIterations", "depth 5", White, false, 1, None, None, 6, 0, false},
    {"MateInThreeSearchesSevenPlies", "mate 3", Black, false, 1, None, None, 8, 0, false},
    {"DepthAndMateTakeTheSmaller", "depth 3 mate 4", White, false, 1, None, None, 4, 0, false},
    {"HugeDepthIsHeldAtTheLimit", "depth 1000", White, false, 1, None, None, 64, 0, false},
    {"NodesBoundTheSearch", "nodes 12345", White, false, 1, None, None, 64, 12345, false},
    {"InfiniteHasNoLimitAndWaits", "infinite", White, false, 0, None, None, 64, 0, true},
    // Pondering: no limit until the hit, then the clock's, counted with the opponent's time.
    {"PonderKeepsTheClockForTheHit", "ponder wtime 300000 btime 300000 movestogo 32", White, false, 0, 11678,
     35034, 64, 0, true},
    {"NegativeClockCountsAsZero", "wtime -50 btime 1000", White, false, 1, 0, 0, 64, 0, false},
    {"BadFieldsAreSkipped", "depth x wtime 4000 colour blue nodes -5 depth 2", White, false, 1, 103, 309, 3, 0, false},
};

class GoLimitsTest : public testing::TestWithParam<LimitCase> {};

TEST_P(GoLimitsTest, FollowTheTimeRules) {
    const LimitCase& c = GetParam();
    testing::internal::CaptureStdout();  // skipped fields are reported on standard output
    GoLimits limits = limitsForGo(readGoRequest(c.fields), c.side, c.ponderOption);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(limits.mode, c.mode);
    if (c.soft == None) {
        EXPECT_EQ(limits.softLimit, INT32_MAX);
        EXPECT_EQ(limits.hardLimit, INT32_MAX);
    } else {
        EXPECT_EQ(limits.softLimit, c.soft);
        EXPECT_EQ(limits.hardLimit, c.hard);
    }
    EXPECT_EQ(limits.maxDepth, c.maxDepth);
    EXPECT_EQ(limits.nodeLimit, c.nodeLimit);
    EXPECT_EQ(limits.waitsForStop, c.waits);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoLimitsTest, testing::ValuesIn(limitCases),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

}  // namespace
