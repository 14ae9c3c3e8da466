// Microsecond wall and processor-time clocks, and the machine's idle time from /proc/stat.
#include "platform/cpuTime.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

uint64_t microsecondsOf(clockid_t clock) {
    timespec now;
    if (clock_gettime(clock, &now) != 0) return 0;
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

}  // namespace

uint64_t monotonicMicroseconds() { return microsecondsOf(CLOCK_MONOTONIC); }
uint64_t threadCpuMicroseconds() { return microsecondsOf(CLOCK_THREAD_CPUTIME_ID); }
uint64_t processCpuMicroseconds() { return microsecondsOf(CLOCK_PROCESS_CPUTIME_ID); }

uint64_t machineIdleMicroseconds() {
    // The first line sums all processors: "cpu  user nice system idle iowait ..." in clock ticks.
    int file = open("/proc/stat", O_RDONLY | O_CLOEXEC);
    if (file < 0) return NoIdleReading;
    char text[256];
    ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    if (length <= 0) return NoIdleReading;
    text[length] = 0;
    unsigned long long user, nice, system, idle, ioWait;
    if (std::sscanf(text, "cpu %llu %llu %llu %llu %llu", &user, &nice, &system, &idle, &ioWait) != 5) {
        return NoIdleReading;
    }
    static const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return NoIdleReading;
    return (uint64_t(idle) + uint64_t(ioWait)) * (1000000u / uint64_t(ticksPerSecond));
}
