// A spin lock in one 32-bit word: taken with an atomic exchange, released with a store.
// Held only for a few straight lines, so waiting threads spin; but a holder put off its core
// by another program may keep it for a whole time slice, so a long wait backs off to yields
// and naps instead of burning the processor time the holder needs.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/spinWait.h"

using SpinLock = std::atomic<uint32_t>;  // 0 free, 1 held

constexpr uint32_t SpinLockNap = 50;  // microseconds, once pausing and yielding are spent

// Exchange 1 in; while the word was already 1, read it until it shows 0 and try again.
// Reading between attempts keeps the cache line shared instead of bouncing it.
inline void acquireSpinLock(SpinLock& lock) {
    while (lock.exchange(1, std::memory_order_acquire) != 0) {
        Backoff backoff;
        while (lock.load(std::memory_order_relaxed) != 0) {
            if (!backoffWait(backoff)) napMicroseconds(SpinLockNap);
        }
    }
}

inline void releaseSpinLock(SpinLock& lock) { lock.store(0, std::memory_order_release); }
