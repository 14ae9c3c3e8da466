// The timer thread and the three flag bytes it shares with the main thread. The tick paces the
// input and clock checks during a search: every 50 ms, and at once when input arrives. A lost
// or doubled tick only moves a poll by 50 ms, so relaxed order is enough.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/search/searchLimits.h"  // tickFlag, which the thread sets

extern std::atomic<uint8_t> timerStopRequest;  // set by the main thread before it exits
extern std::atomic<uint8_t> timerStopped;      // 0 while the timer thread runs

void startTimerThread();
// Asks the timer thread to end and waits, 50 ms between looks, until it has.
void stopTimerThread();
