// The 50-ms timer thread.
#include "engine/frontend/timerThread.h"

#include "platform/clock.h"
#include "platform/threads.h"

std::atomic<uint8_t> timerStopRequest{0};
std::atomic<uint8_t> timerStopped{1};

namespace {

constexpr uint32_t TickMs = 50;
constexpr size_t TimerStackBytes = 64 * 1024;

void runTimer(void*) {
    timerStopped.store(0, std::memory_order_relaxed);
    while (timerStopRequest.load(std::memory_order_relaxed) == 0) {
        sleepMs(TickMs);
        tickFlag.store(1, std::memory_order_relaxed);
    }
    timerStopped.store(1, std::memory_order_relaxed);
}

}  // namespace

void startTimerThread() {
    timerStopRequest.store(0, std::memory_order_relaxed);
    // Marked running before the thread exists, so that a quit arriving before the thread's
    // first instruction still waits for it.
    timerStopped.store(0, std::memory_order_relaxed);
    if (!startThread(runTimer, nullptr, TimerStackBytes)) timerStopped.store(1, std::memory_order_relaxed);
}

void stopTimerThread() {
    timerStopRequest.store(1, std::memory_order_relaxed);
    while (timerStopped.load(std::memory_order_relaxed) == 0) sleepMs(TickMs);
}
