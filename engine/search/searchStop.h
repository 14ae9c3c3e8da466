// Stopping a running search. The search unwinds with longjmp to the resume point that
// iterate marks: every frame in between holds only trivially destructible records, so
// cutting the stack back skips nothing that needs cleaning up; iterate restores the board.
#pragma once
#include <csetjmp>

#include "engine/frontend/timerThread.h"
#include "engine/search/searchContext.h"

extern std::jmp_buf rootResumePoint;

// Cuts the search back to iterate's resume point.
[[noreturn]] void unwindSearch();

// The periodic check, then the unwind when it demands a stop. Main thread only.
void runStopCheck();

// Called at every zero-window node of depth 1 or more: one relaxed byte test per node.
inline void checkSearchTick() {
    if (tickFlag.load(std::memory_order_relaxed) == 0) return;
    runStopCheck();
}
