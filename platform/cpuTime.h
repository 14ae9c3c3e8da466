// Microsecond clocks: the monotonic wall clock, and the processor time used so far by the
// calling thread and by the whole process.
#pragma once
#include <cstdint>

uint64_t monotonicMicroseconds();
uint64_t threadCpuMicroseconds();
uint64_t processCpuMicroseconds();
