// Monotonic millisecond clock.
#include "platform/clock.h"

#include <time.h>

// The cast drops the high bits, so the value wraps after about 49.7 days; compare readings by
// unsigned subtraction.
uint32_t tickMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

void sleepMs(uint32_t ms) {
    timespec wait{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}
