// Stopping a running search: the time rules, the periodic check and the unwind. The search
// unwinds with longjmp to the resume point that iterate marks: every frame in between holds only
// trivially destructible records, so cutting the stack back skips nothing that needs cleaning
// up; iterate restores the board.
#pragma once
#include <csetjmp>

#include "engine/search/searchLimits.h"

// A score this far below the last iteration's buys more time.
constexpr int ScoreDropMargin = 50;

extern std::jmp_buf rootResumePoint;

// Cuts the search back to iterate's resume point.
[[noreturn]] void unwindSearch();

// Main thread only, when tickFlag is raised: input (on a timer tick only), pending progress,
// then the time and node limits. May set abortNow.
void periodicCheck(bool timerTick);
// Lowers tickFlag (to NodeTick while the search counts nodes); answers whether the timer
// had raised it.
bool takeTick();
// After iteration `depth` has finished: answers true when the search must stop.
bool endOfIterationStops(int depth);
// After a new best root result: tells the driver, then keeps the score-drop bookkeeping.
void noteNewBestResult();

// The periodic check, then the unwind when it demands a stop. Main thread only.
void runStopCheck();

// Called at every zero-window node of depth 1 or more: one relaxed byte test per node.
inline void checkSearchTick() {
    if (tickFlag.load(std::memory_order_relaxed) == 0) return;
    runStopCheck();
}
