// Whether this processor runs x86-64-v3 code.
#include "platform/processorLevel.h"

#if defined(__x86_64__)
#include <cpuid.h>

namespace {

// Where cpuid reports a feature: leaf 1 ECX, leaf 7 EBX, or extended leaf 0x80000001 ECX.
enum CpuidWord { Leaf1Ecx, Leaf7Ebx, ExtendedEcx, CpuidWordCount };

struct FeatureBit {
    const char* kernelFlag;
    CpuidWord word;
    unsigned bit;
};

// Read from the processor itself rather than through a compiler's level test, which not every
// compiler offers. The kernel names LZCNT "abm" and SSE3 "pni".
constexpr FeatureBit V3Features[V3FeatureCount] = {
    {"pni", Leaf1Ecx, 0},      {"ssse3", Leaf1Ecx, 9},     {"fma", Leaf1Ecx, 12},
    {"cx16", Leaf1Ecx, 13},    {"sse4_1", Leaf1Ecx, 19},   {"sse4_2", Leaf1Ecx, 20},
    {"movbe", Leaf1Ecx, 22},   {"popcnt", Leaf1Ecx, 23},   {"xsave", Leaf1Ecx, 26},
    {"avx", Leaf1Ecx, 28},     {"f16c", Leaf1Ecx, 29},     {"bmi1", Leaf7Ebx, 3},
    {"avx2", Leaf7Ebx, 5},     {"bmi2", Leaf7Ebx, 8},      {"lahf_lm", ExtendedEcx, 0},
    {"abm", ExtendedEcx, 5},
};

void readCpuidWords(unsigned (&words)[CpuidWordCount]) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    words[Leaf1Ecx] = __get_cpuid(1, &a, &b, &c, &d) ? c : 0;
    words[Leaf7Ebx] = __get_cpuid_count(7, 0, &a, &b, &c, &d) ? b : 0;
    words[ExtendedEcx] = __get_cpuid(0x80000001u, &a, &b, &c, &d) ? c : 0;
}

// The operating system has enabled XSAVE (OSXSAVE) and saves the SSE and AVX state.
bool systemSavesAvxState(unsigned leaf1Ecx) {
    if ((leaf1Ecx & 1u << 27) == 0) return false;
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 6u) == 6u;
}

}  // namespace

void readV3Features(ProcessorFeature (&features)[V3FeatureCount]) {
    unsigned words[CpuidWordCount];
    readCpuidWords(words);
    for (int i = 0; i < V3FeatureCount; ++i)
        features[i] = {V3Features[i].kernelFlag, (words[V3Features[i].word] >> V3Features[i].bit & 1u) != 0};
}

bool processorRunsV3() {
    ProcessorFeature features[V3FeatureCount];
    readV3Features(features);
    for (const ProcessorFeature& feature : features)
        if (!feature.present) return false;
    unsigned words[CpuidWordCount];
    readCpuidWords(words);
    return systemSavesAvxState(words[Leaf1Ecx]);
}
#else
void readV3Features(ProcessorFeature (&features)[V3FeatureCount]) {
    for (ProcessorFeature& feature : features) feature = {"", false};
}
bool processorRunsV3() { return false; }
#endif
