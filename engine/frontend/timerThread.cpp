// The 50-ms timer thread.
#include "engine/frontend/timerThread.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/threads.h"

std::atomic<uint8_t> timerStopRequest{0};
std::atomic<uint8_t> timerStopped{1};

namespace {

constexpr uint32_t TickMs = 50;
constexpr uint32_t InputRecheckMs = 2;  // input still unread is signalled again after this
constexpr size_t TimerStackBytes = 64 * 1024;

// A tick every 50 ms, and one as soon as a line arrives: while the engine ponders, the
// opponent's move is on the engine's clock from the moment it is sent until the search reads it.
void runTimer(void*) {
    timerStopped.store(0, std::memory_order_relaxed);
    uint32_t next = tickMs() + TickMs;
    while (timerStopRequest.load(std::memory_order_relaxed) == 0) {
        int32_t left = int32_t(next - tickMs());
        if (left <= 0) {
            tickFlag.store(TimerTick, std::memory_order_relaxed);
            next = tickMs() + TickMs;
        } else if (waitForInput(uint32_t(left))) {
            tickFlag.store(TimerTick, std::memory_order_relaxed);
            sleepMs(InputRecheckMs);
        }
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
