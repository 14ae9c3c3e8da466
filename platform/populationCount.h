// Population count of a 64-bit word. The processor's POPCNT instruction is several times
// faster than the library's portable routine, but the x86-64 baseline lacks it: a build for
// x86-64-v2 or later (-march) uses it directly; a baseline build asks the processor once and
// takes the instruction or a branch-free sum, so the one program runs on every x86-64.
#pragma once
#include <cstdint>

// The bits summed in parallel: pairs, nibbles, bytes, then the bytes by one multiplication.
constexpr int portablePopulationCount(uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555ULL;
    bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((bits * 0x0101010101010101ULL) >> 56);
}

#if defined(__x86_64__) && !defined(__POPCNT__)

// False until set at start-up (and so in any earlier static initialiser): the portable sum
// is always right, only slower.
inline const bool processorHasPopcnt = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") != 0;
}();

inline int populationCount(uint64_t bits) {
    if (processorHasPopcnt) {
        uint64_t count;
        asm("popcntq %1, %0" : "=r"(count) : "rm"(bits));
        return int(count);
    }
    return portablePopulationCount(bits);
}

#else

inline int populationCount(uint64_t bits) { return __builtin_popcountll(bits); }

#endif
