// Waiting for a word that another thread will change: the processor's spin-wait hint for the
// tight loop, and a yield for when the wait drags on.
#pragma once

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
