// "memory" and "cores": the table size that fits a memory budget with the caches, and the
// thread count a core count gives.
#include "engine/frontend/engineResources.h"

#include <gtest/gtest.h>

#include "engine/eval/evaluate.h"
#include "engine/search/transpositionTable.h"

namespace {

// Size 1 gives 2^16 + 3 entries, and each further step doubles the power of two. The shift is done
// in 64 bits so that the byte count cannot overflow at size 12.
uint64_t tableBytes(int32_t hashsize) { return ((uint64_t(1) << (hashsize + 15)) + 3) * sizeof(HashEntry); }

TEST(EngineResources, TheLargestTableThatFitsWithTheCaches) {
    for (int64_t megabytes : {1, 16, 20, 32, 48, 64, 65, 100, 256, 1000, 4096, 100000}) {
        int32_t size = hashsizeForMemory(megabytes);
        uint64_t budget = uint64_t(megabytes) << 20;
        ASSERT_GE(size, 1);
        ASSERT_LE(size, 12);
        // Together the two checks pin the largest fitting size: this one fits, the next does not.
        // At 1 and 12 the range limit decides instead of the budget, hence the guards.
        if (size > 1) EXPECT_LE(tableBytes(size) + evalCacheBytes(), budget) << megabytes;
        if (size < 12) EXPECT_GT(tableBytes(size + 1) + evalCacheBytes(), budget) << megabytes;
    }
    EXPECT_EQ(hashsizeForMemory(0), 1);
    EXPECT_EQ(hashsizeForMemory(-5), 1);
    EXPECT_GT(evalCacheBytes(), 0u);
}

// Below 2 cores the count rises to 2, 16 on 16 is capped at 8, and 6 on 4 processors gives 4.
TEST(EngineResources, CoresGiveTwoToEightThreadsWithinTheProcessors) {
    const struct {
        int32_t cores, processors, threads;
    } cases[] = {
        {1, 8, 2}, {0, 8, 2}, {-3, 8, 2}, {2, 8, 2}, {4, 8, 4}, {8, 8, 8}, {16, 16, 8},
        {6, 4, 4}, {4, 2, 2}, {3, 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(threadsForCores(c.cores, c.processors), c.threads) << c.cores << " on " << c.processors;
    }
}

}  // namespace
