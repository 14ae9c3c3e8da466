// A spin lock in one 32-bit word: taken with an atomic exchange, released with a store.
// Held only for a few straight lines, so waiting threads spin instead of sleeping.
#pragma once
#include <atomic>
#include <cstdint>

using SpinLock = std::atomic<uint32_t>;  // 0 free, 1 held

// Exchange 1 in; while the word was already 1, read it until it shows 0 and try again.
// Reading between attempts keeps the cache line shared instead of bouncing it.
inline void acquireSpinLock(SpinLock& lock) {
    while (lock.exchange(1, std::memory_order_acquire) != 0) {
        while (lock.load(std::memory_order_relaxed) != 0) {
        }
    }
}

inline void releaseSpinLock(SpinLock& lock) { lock.store(0, std::memory_order_release); }
