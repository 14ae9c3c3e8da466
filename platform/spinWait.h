// Waiting for a word that another thread will change: the processor's spin-wait hint for the
// tight loop, a yield, and a backoff that ends in short sleeps when the wait drags on.
#pragma once
#include <cstdint>

// Saves power and gives a sibling hardware thread the core while the word does not change.
inline void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Offers the processor to another runnable thread; returns at once when there is none. On a
// machine with more runnable threads than cores, the thread waited for may be one of them.
void yieldProcessor();

// Sleeps about `microseconds` (the kernel may add some tens).
void napMicroseconds(uint32_t microseconds);

// One waiting thread's backoff: pause, then yield. A short wait is caught at once; a wait that
// drags on (the thread awaited is off its core, most often beside other programs) should end
// in sleep, so that it costs neither a core nor, where the kernel shares the processor between
// programs first, the processor time of this program's other threads.
struct Backoff {
    uint32_t rounds = 0;
    uint64_t yieldingSince = 0;  // microseconds, once yielding began
};

inline void resetBackoff(Backoff& backoff) { backoff.rounds = 0; }
// One round of pausing or yielding; answers false, without waiting, once both are spent: the
// caller should sleep now.
bool backoffWait(Backoff& backoff);
