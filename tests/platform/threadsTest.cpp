// The pieces of the parallel search's thread handling: helper threads with a stack of the
// size asked for, the gate they park on between searches, and the spin lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/spinLock.h"
#include "platform/spinWait.h"
#include "platform/threadGate.h"
#include "platform/threads.h"

namespace {

using Clock = std::chrono::steady_clock;

// Spins (with the pause hint) until `done` holds or ten seconds pass.
template <typename Condition>
bool waitFor(Condition done) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        spinPause();
        std::this_thread::yield();
    }
    return true;
}

// Recursion with a 64 KiB frame: `levels` levels need levels * 64 KiB of stack.
constexpr size_t FrameBytes = 64 * 1024;
int useStack(int levels) {
    volatile char frame[FrameBytes];
    std::memset(const_cast<char*>(frame), levels & 0xFF, FrameBytes);
    if (levels <= 1) return frame[FrameBytes - 1];
    return useStack(levels - 1) + frame[levels % FrameBytes];
}

struct DeepRun {
    int levels;
    std::atomic<int> finished{0};
};

void runDeep(void* raw) {
    auto* run = static_cast<DeepRun*>(raw);
    useStack(run->levels);
    run->finished.store(1, std::memory_order_release);
}

TEST(Threads, HelperStackHoldsMoreThanTheDefaultEightMegabytes) {
    // 12 MiB of frames on a 16 MiB stack; with the usual 8 MiB default this would crash.
    DeepRun run;
    run.levels = 12 * 1024 * 1024 / int(FrameBytes);
    ASSERT_TRUE(startThread(runDeep, &run, 16u << 20));
    EXPECT_TRUE(waitFor([&] { return run.finished.load(std::memory_order_acquire) == 1; }));
}

struct GateRun {
    ThreadGate gate;
    std::atomic<int> round{0};     // raised by the test before it opens the gate
    std::atomic<int> passed{0};    // gate passes, all threads together
    std::atomic<int> finished{0};
};

constexpr int GateThreads = 3;
constexpr int GateRounds = 3;

// Parks on the gate once per round, as a helper does once per search.
void runParked(void* raw) {
    auto* run = static_cast<GateRun*>(raw);
    for (int round = 1; round <= GateRounds; ++round) {
        while (run->round.load(std::memory_order_acquire) < round) {
            gateWait(run->gate);
        }
        run->passed.fetch_add(1, std::memory_order_relaxed);
    }
    run->finished.fetch_add(1, std::memory_order_release);
}

TEST(Threads, ParkedThreadsPassOnlyWhileTheGateIsOpen) {
    GateRun run;
    for (int i = 0; i < GateThreads; ++i) ASSERT_TRUE(startThread(runParked, &run, 0));
    for (int round = 1; round <= GateRounds; ++round) {
        // Closed: nobody gets through, however long they wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(run.passed.load(), (round - 1) * GateThreads) << "round " << round;
        run.round.store(round, std::memory_order_release);
        gateOpen(run.gate);
        EXPECT_TRUE(waitFor([&] { return run.passed.load() == round * GateThreads; }))
            << "round " << round;
        gateClose(run.gate);
    }
    EXPECT_TRUE(waitFor([&] { return run.finished.load(std::memory_order_acquire) == GateThreads; }));
}

struct LockRun {
    SpinLock lock{0};
    long counter = 0;  // guarded by lock, deliberately a plain word
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
};

constexpr int LockThreads = 2;
constexpr int LockRounds = 100000;

void runLocked(void* raw) {
    auto* run = static_cast<LockRun*>(raw);
    // All threads start together, so their rounds overlap.
    run->started.fetch_add(1, std::memory_order_relaxed);
    while (run->started.load(std::memory_order_relaxed) < LockThreads) spinPause();
    for (int i = 0; i < LockRounds; ++i) {
        acquireSpinLock(run->lock);
        // Read, then write back: two holders at once would lose increments.
        long seen = run->counter;
        run->counter = seen + 1;
        releaseSpinLock(run->lock);
    }
    run->finished.fetch_add(1, std::memory_order_release);
}

TEST(Threads, SpinLockLetsOneHolderInAtATime) {
    LockRun run;
    for (int i = 0; i < LockThreads; ++i) ASSERT_TRUE(startThread(runLocked, &run, 0));
    ASSERT_TRUE(waitFor([&] { return run.finished.load(std::memory_order_acquire) == LockThreads; }));
    acquireSpinLock(run.lock);
    EXPECT_EQ(run.counter, long(LockThreads) * LockRounds);
    EXPECT_EQ(run.lock.load(), 1u);
    releaseSpinLock(run.lock);
    EXPECT_EQ(run.lock.load(), 0u);
}

}  // namespace
