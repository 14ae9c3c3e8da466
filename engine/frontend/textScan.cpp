// The engine's number reader.
#include "engine/frontend/textScan.h"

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
