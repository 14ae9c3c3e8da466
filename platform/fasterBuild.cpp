// The hand-over from a baseline program to its x86-64-v3 twin.
#include "platform/fasterBuild.h"

#include <unistd.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstdlib>
#include <cstring>

namespace {

#if defined(__x86_64__)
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

}  // namespace

void startFasterBuild(char** args) {
    const char* forced = std::getenv("QUILLON_BASELINE");
    if ((forced != nullptr && forced[0] != 0) || !processorRunsV3()) return;
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || size_t(length) + sizeof FasterBuildSuffix > sizeof path) return;
    std::memcpy(path + length, FasterBuildSuffix, sizeof FasterBuildSuffix);
    // A missing or unusable file leaves this program running; execv returns only then.
    if (access(path, X_OK) == 0) execv(path, args);
}
