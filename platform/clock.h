// Millisecond clock and sleeping.
#pragma once
#include <cstdint>

uint32_t tickMs();  // monotonic milliseconds; wraps like a 32-bit counter
void sleepMs(uint32_t ms);
