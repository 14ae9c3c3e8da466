// Microsecond wall and processor-time clocks.
#include "platform/cpuTime.h"

#include <time.h>

namespace {

uint64_t microsecondsOf(clockid_t clock) {
    timespec now;
    if (clock_gettime(clock, &now) != 0) return 0;
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

}  // namespace

uint64_t monotonicMicroseconds() { return microsecondsOf(CLOCK_MONOTONIC); }
uint64_t threadCpuMicroseconds() { return microsecondsOf(CLOCK_THREAD_CPUTIME_ID); }
uint64_t processCpuMicroseconds() { return microsecondsOf(CLOCK_PROCESS_CPUTIME_ID); }
