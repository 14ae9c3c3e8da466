// Microsecond clocks: the monotonic wall clock, the processor time used so far by the calling
// thread and by the whole process, and the time the machine's processors have stood idle.
#pragma once
#include <cstdint>

uint64_t monotonicMicroseconds();
uint64_t threadCpuMicroseconds();
uint64_t processCpuMicroseconds();
// Idle time summed over all processors since boot (waiting for input or output counts as
// idle: a thread that wants the processor would get it); NoIdleReading when the system does
// not tell.
constexpr uint64_t NoIdleReading = ~uint64_t(0);
uint64_t machineIdleMicroseconds();
