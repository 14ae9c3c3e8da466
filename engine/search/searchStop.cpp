// The resume point of the root search and the unwind to it.
#include "engine/search/searchStop.h"

#include "engine/frontend/timeControl.h"

std::jmp_buf rootResumePoint;

void unwindSearch() { std::longjmp(rootResumePoint, 1); }

void runStopCheck() {
    tickFlag.store(0, std::memory_order_relaxed);
    periodicCheck();
    if (hasControl(abortNow)) unwindSearch();
}
