// The engine's number readers.
#include "engine/frontend/textScan.h"

// Turns leading decimal digits into numbers, stopping at the first other character without
// reporting it, so callers cannot tell "0" from text without digits.
int32_t readNumber(const char* text) {
    bool negative = *text == '-';
    if (negative) ++text;
    uint32_t value = 0;  // unsigned, so that wrapping is defined
    while (*text >= '0' && *text <= '9') {
        value = value * 10 + uint32_t(*text - '0');
        ++text;
    }
    return int32_t(negative ? 0u - value : value);
}

int64_t readMilliseconds(const char* text) {
    constexpr int64_t MaxMs = int64_t(366) * 24 * 3600 * 1000;
    if (*text == '-') return 0;
    int64_t ms = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Each digit is scaled at once: "10" gives 1000, then 10000. Testing the cap inside the
        // loop keeps long digit runs from overflowing.
        ms = ms * 10 + (*text - '0') * 1000;
        if (ms > MaxMs) return MaxMs;
    }
    if (*text == '.') {
        ++text;
        for (int64_t unit = 100; unit > 0 && *text >= '0' && *text <= '9'; unit /= 10, ++text) {
            ms += (*text - '0') * unit;
        }
    }
    return ms > MaxMs ? MaxMs : ms;
}
