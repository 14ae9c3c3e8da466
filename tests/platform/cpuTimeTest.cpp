// The processor-time clocks against the wall clock, and the machine's idle time.
#include "platform/cpuTime.h"

#include <gtest/gtest.h>

#include <thread>

TEST(CpuTime, ThreadAndProcessTimeFollowWorkNotSleep) {
    const uint64_t wallStart = monotonicMicroseconds();
    const uint64_t threadStart = threadCpuMicroseconds();
    const uint64_t processStart = processCpuMicroseconds();
    // volatile keeps the compiler from dropping the additions; the loop runs until the thread has
    // used 50 ms of processor time.
    volatile uint64_t sink = 0;
    while (threadCpuMicroseconds() - threadStart < 50000) sink = sink + 1;
    const uint64_t threadBusy = threadCpuMicroseconds() - threadStart;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const uint64_t threadAfterSleep = threadCpuMicroseconds() - threadStart;
    // The wall clock was read first and must cover the busy time plus the 50 ms of sleep.
    EXPECT_GE(monotonicMicroseconds() - wallStart, threadBusy + 50000);
    // Up to 20 ms is allowed for waking and measuring, well under the 50 ms a clock that counted
    // sleep would add.
    EXPECT_LT(threadAfterSleep - threadBusy, 20000u) << "sleeping used processor time";
    EXPECT_GE(processCpuMicroseconds() - processStart, threadBusy);
}

TEST(CpuTime, MachineIdleTimeIsReadAndNeverGoesBack) {
    const uint64_t first = machineIdleMicroseconds();
    ASSERT_NE(first, NoIdleReading) << "Linux tells the idle time in /proc/stat";
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const uint64_t second = machineIdleMicroseconds();
    ASSERT_NE(second, NoIdleReading);
    // Equal readings pass, since busy processors may add no idle time in 30 ms.
    EXPECT_GE(second, first);
    EXPECT_GT(first, 0u) << "a machine that has run tests has stood idle since boot";
}
