// The table size and thread count an interface of protocol version 2 asks for with "memory"
// and "cores", applied when no search runs (at once, or when the running search has ended).
#pragma once
#include <cstdint>

// The largest table size (hashsize, 1..12) whose table and the evaluation caches fit in
// `megabytes`; 1 when even the smallest does not fit.
int32_t hashsizeForMemory(int64_t megabytes);
// The thread count "cores N" gives on a machine of `processors`: 2..8 and never above the
// processor count, fewer than 2 asked keeping 2.
int32_t threadsForCores(int32_t cores, int32_t processors);

// "memory N" (megabytes) and "cores N"; the second changes nothing in SP builds.
void requestMemory(int32_t megabytes);
void requestCores(int32_t cores);
// Carries out the requests that wait; the caller makes sure no search runs.
void applyResourceRequests();
