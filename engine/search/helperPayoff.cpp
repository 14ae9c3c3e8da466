// Thread 0's windows of shared and lone search, and the choice between them.
#include "engine/search/helperPayoff.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "engine/search/parallelSearch.h"
#include "platform/cpuTime.h"

namespace {

constexpr uint64_t WindowMicroseconds = 200000;
// With nodes shared the process must get this much more processor time than thread 0 alone,
// or the parallel search's extra nodes and waits eat the gain.
constexpr double PayoffRatio = 1.25;
// Sharing with at least this share of a core per thread needs no comparison: the helpers run.
constexpr double PlentyPerThread = 0.6;
// How many windows the better mode runs before the other one is measured again. Each look at
// sharing that finds it still does not pay doubles the lone stretch, up to the longest.
constexpr int SharedWindowsBetweenLooks = 10;
constexpr int AloneWindowsBetweenLooks = 10;
constexpr int LongestAloneStretch = 80;
// With at least this much of a processor idle per helper, the helpers get processors whenever
// they have work: share. With less, every processor is wanted, and sharing pays only where the
// kernel gives a program more time for more threads (not between sessions): a rare look finds
// that, and each look costs a disturbed search.
constexpr double IdlePerHelper = 0.5;

std::atomic<bool> sharing{false};  // written by thread 0 only
bool sharingFixed = false;

// Thread 0's own.
PayoffWindows windows;
uint64_t windowStart = 0;
uint64_t threadCpuAtStart = 0;
uint64_t processCpuAtStart = 0;
uint64_t idleAtStart = 0;

void openWindow(uint64_t now) {
    windowStart = now;
    threadCpuAtStart = threadCpuMicroseconds();
    processCpuAtStart = processCpuMicroseconds();
    idleAtStart = machineIdleMicroseconds();
}

}  // namespace

bool closePayoffWindow(PayoffWindows& w, double cores, double idleCores, int threads) {
    const bool shared = w.sharing;
    (shared ? w.sharedCores : w.aloneCores) = cores;
    ++w.windowsInMode;
    const bool spare = idleCores >= IdlePerHelper * (threads - 1);
    const bool unknown = idleCores < 0;
    bool next = shared;
    if (shared) {
        if (cores >= PlentyPerThread * threads || spare) {
            // The helpers plainly run, or a processor waits for them: keep sharing. Little
            // processor time then means helpers waiting for work, not for a processor.
            w.windowsInMode = 0;
        } else if (w.aloneCores < 0) {
            next = false;  // measure thread 0 alone
        } else {
            const bool pays = w.sharedCores >= PayoffRatio * w.aloneCores;
            next = pays;
            w.aloneStretch = pays ? AloneWindowsBetweenLooks : std::min(2 * w.aloneStretch, LongestAloneStretch);
            // Now and then thread 0 alone again, since the load beside may have changed.
            if (pays && w.windowsInMode >= SharedWindowsBetweenLooks) next = false;
        }
    } else if (spare) {
        next = true;
    } else if (w.sharedCores >= 0 && w.sharedCores >= PayoffRatio * w.aloneCores) {
        next = true;  // sharing paid when last measured, and thread 0 alone is no faster now
    } else if (unknown) {
        next = w.sharedCores < 0 || w.windowsInMode >= w.aloneStretch;
    } else {
        next = w.windowsInMode >= LongestAloneStretch;
    }
    if (next != shared) w.windowsInMode = 0;
    w.sharing = next;
    return next;
}

void startPayoffWindow() { openWindow(monotonicMicroseconds()); }

void alwaysShare(bool on) {
    sharingFixed = on;
    windows = PayoffWindows{};
    sharing.store(on || windows.sharing, std::memory_order_relaxed);
}

bool helpersPay() { return sharing.load(std::memory_order_relaxed); }

void notePayoff() {
    if (threadCount < 2 || sharingFixed) return;
    const uint64_t now = monotonicMicroseconds();
    const uint64_t wall = now - windowStart;
    if (wall < WindowMicroseconds) return;
    const uint64_t used = windows.sharing ? processCpuMicroseconds() - processCpuAtStart
                                          : threadCpuMicroseconds() - threadCpuAtStart;
    const uint64_t idleNow = machineIdleMicroseconds();
    const double idleCores = idleAtStart == NoIdleReading || idleNow == NoIdleReading || idleNow < idleAtStart
                                 ? -1
                                 : double(idleNow - idleAtStart) / double(wall);
    sharing.store(closePayoffWindow(windows, double(used) / double(wall), idleCores, threadCount),
                  std::memory_order_relaxed);
    openWindow(now);
}
