// The population count must agree with a plain bit-by-bit count on both of its paths, the
// processor's instruction and the portable sum that machines without it take.
#include "platform/populationCount.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

int countBitByBit(uint64_t bits) {
    int count = 0;
    for (; bits; bits >>= 1) count += int(bits & 1);
    return count;
}

TEST(PopulationCount, BothPathsAgreeWithCountingBitByBit) {
    const uint64_t edgeCases[] = {0,
                                  ~0ULL,
                                  1,
                                  1ULL << 63,
                                  0x8000000000000001ULL,
                                  0x5555555555555555ULL,
                                  0xAAAAAAAAAAAAAAAAULL,
                                  0x00000000FFFFFFFFULL,
                                  0xFFFFFFFF00000000ULL,
                                  0xFF818181818181FFULL,
                                  0x0101010101010101ULL};
    for (uint64_t bits : edgeCases) {
        EXPECT_EQ(populationCount(bits), countBitByBit(bits)) << std::hex << bits;
        EXPECT_EQ(portablePopulationCount(bits), countBitByBit(bits)) << std::hex << bits;
    }
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 10000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Sparse, dense and even words, as bitboards are.
        const uint64_t words[] = {state, state & (state >> 17), state | (state << 23)};
        for (uint64_t bits : words) {
            ASSERT_EQ(populationCount(bits), countBitByBit(bits)) << std::hex << bits;
            ASSERT_EQ(portablePopulationCount(bits), countBitByBit(bits)) << std::hex << bits;
        }
    }
}

}  // namespace
