// The yield, the nap and the backoff of a waiting thread.
#include "platform/spinWait.h"

#include <sched.h>
#include <time.h>

#include "platform/cpuTime.h"

namespace {

constexpr uint32_t PauseRounds = 2000;       // about 20-80 microseconds of pausing
constexpr uint64_t YieldMicroseconds = 500;  // then yielding for this long

}  // namespace

void yieldProcessor() { sched_yield(); }

void napMicroseconds(uint32_t microseconds) {
    timespec wait{time_t(microseconds / 1000000), long(microseconds % 1000000) * 1000L};
    nanosleep(&wait, nullptr);
}

bool backoffWait(Backoff& backoff) {
    if (backoff.rounds < PauseRounds) {
        ++backoff.rounds;
        spinPause();
        return true;
    }
    uint64_t now = monotonicMicroseconds();
    if (backoff.rounds == PauseRounds) {
        ++backoff.rounds;
        backoff.yieldingSince = now;
    }
    if (now - backoff.yieldingSince >= YieldMicroseconds) return false;
    yieldProcessor();
    return true;
}
