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

std::atomic<bool> sharing{true};  // written by thread 0 only
bool sharingFixed = false;

// Thread 0's own.
PayoffWindows windows;
uint64_t windowStart = 0;
uint64_t threadCpuAtStart = 0;
uint64_t processCpuAtStart = 0;

void openWindow(uint64_t now) {
    windowStart = now;
    threadCpuAtStart = threadCpuMicroseconds();
    processCpuAtStart = processCpuMicroseconds();
}

}  // namespace

bool closePayoffWindow(PayoffWindows& w, double cores, int threads) {
    const bool shared = w.sharing;
    (shared ? w.sharedCores : w.aloneCores) = cores;
    ++w.windowsInMode;
    bool next = shared;
    if (shared && cores >= PlentyPerThread * threads) {
        w.windowsInMode = 0;  // the helpers plainly run: keep sharing, nothing to compare
    } else if (w.sharedCores < 0 || w.aloneCores < 0) {
        next = !shared;  // measure the mode not seen yet
    } else {
        const bool pays = w.sharedCores >= PayoffRatio * w.aloneCores;
        next = pays;
        if (shared) {
            w.aloneStretch = pays ? AloneWindowsBetweenLooks
                                  : std::min(2 * w.aloneStretch, LongestAloneStretch);
        }
        // Now and then the other mode again, since the load beside may have changed.
        if (shared == pays && w.windowsInMode >= (pays ? SharedWindowsBetweenLooks : w.aloneStretch)) {
            next = !pays;
        }
    }
    if (next != shared) w.windowsInMode = 0;
    w.sharing = next;
    return next;
}

void startPayoffWindow() { openWindow(monotonicMicroseconds()); }

void alwaysShare(bool on) {
    sharingFixed = on;
    windows = PayoffWindows{};
    sharing.store(true, std::memory_order_relaxed);
}

bool helpersPay() { return sharing.load(std::memory_order_relaxed); }

void notePayoff() {
    if (threadCount < 2 || sharingFixed) return;
    const uint64_t now = monotonicMicroseconds();
    const uint64_t wall = now - windowStart;
    if (wall < WindowMicroseconds) return;
    const uint64_t used = windows.sharing ? processCpuMicroseconds() - processCpuAtStart
                                          : threadCpuMicroseconds() - threadCpuAtStart;
    sharing.store(closePayoffWindow(windows, double(used) / double(wall), threadCount),
                  std::memory_order_relaxed);
    openWindow(now);
}
