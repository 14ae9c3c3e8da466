// The number reader shared by commands and start-up options.
#include "engine/frontend/textScan.h"

#include <gtest/gtest.h>

namespace {

// Checks the number, time and blank-byte readers with literal input; they share no state, so the
// tests can run in any order.
TEST(TextScan, ReadNumberTakesTheLeadingDigits) {
    // The \xe9 literal is split before "3", since a hex escape would otherwise take the 3 as
    // another digit.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"", 0},       {"-", 0},          {"x12", 0},        {"12", 12},     {"-12", -12},
        {"4x", 4},     {"2:30", 2},       {"0007", 7},       {"--3", 0},     {"+3", 0},
        {" 5", 0},     {"12\xe9" "3", 12}, {"2147483647", 2147483647},
        {"4294967297", 1},  // wraps in 32 bits
        {"-2147483648", INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(readNumber(c.text), c.value) << '"' << c.text << '"';
}

// Digits past the millisecond are cut, not rounded: 1.2345 gives 1234. Huge input stops at 366
// days, 31622400000 ms, which needs 64 bits.
TEST(TextScan, ReadMillisecondsTakesSecondsWithAFraction) {
    const struct {
        const char* text;
        int64_t ms;
    } cases[] = {
        {"0.5", 500},  {"0.2", 200},   {"10", 10000}, {"0.1", 100}, {".25", 250},  {"1.2345", 1234},
        {"3.", 3000},  {"", 0},        {"x", 0},      {"-1", 0},    {"2:30", 2000}, {"0.05 x", 50},
        {"99999999999999", int64_t(366) * 24 * 3600 * 1000},
    };
    for (const auto& c : cases) EXPECT_EQ(readMilliseconds(c.text), c.ms) << '"' << c.text << '"';
}

TEST(TextScan, BlankBytesIncludeControlAndHighBytes) {
    for (int byte = 0; byte < 256; ++byte) {
        bool blank = byte <= 32 || byte >= 0x80;
        EXPECT_EQ(isBlankByte(char(byte)), blank) << byte;
    }
}

}  // namespace
