// Whether this processor runs x86-64-v3 code.
#include "platform/processorLevel.h"

#if defined(__x86_64__)
#include <cpuid.h>

// Read from the processor itself rather than through a compiler's level test, which not every
// compiler offers: the x86-64-v3 features (with those of v2 below them), and the operating
// system's saving of the AVX registers.
bool processorRunsV3() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    // SSE3, SSSE3, FMA, CMPXCHG16B, SSE4.1, SSE4.2, MOVBE, POPCNT, XSAVE, OSXSAVE, AVX, F16C.
    constexpr unsigned Leaf1 = 1u << 0 | 1u << 9 | 1u << 12 | 1u << 13 | 1u << 19 | 1u << 20 | 1u << 22 |
                               1u << 23 | 1u << 26 | 1u << 27 | 1u << 28 | 1u << 29;
    if ((c & Leaf1) != Leaf1) return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6u) != 6u) return false;  // SSE and AVX state
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    constexpr unsigned Leaf7 = 1u << 3 | 1u << 5 | 1u << 8;  // BMI1, AVX2, BMI2
    if ((b & Leaf7) != Leaf7) return false;
    if (!__get_cpuid(0x80000001u, &a, &b, &c, &d)) return false;
    constexpr unsigned Extended = 1u << 0 | 1u << 5;  // LAHF/SAHF, LZCNT
    return (c & Extended) == Extended;
}
#else
bool processorRunsV3() { return false; }
#endif
