// The processor's spin-wait hint, for threads that poll a word in a tight loop: it saves
// power and gives a sibling hardware thread the core while the word does not change.
#pragma once

inline void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}
