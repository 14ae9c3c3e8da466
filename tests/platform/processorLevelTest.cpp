// The processor level read from cpuid must agree with the kernel's reading of the same features:
// a wrong bit would start the twins where they fault, or never start them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/processorLevel.h"

TEST(ProcessorLevel, AgreesWithTheKernelsFeatureFlags) {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line) && line.rfind("flags", 0) != 0) {
    }
    if (line.empty()) GTEST_SKIP() << "no feature flags in /proc/cpuinfo";
    std::istringstream words(line.substr(line.find(':') + 1));
    std::string flags = " ", word;
    while (words >> word) flags += word + " ";
    bool expected = true;
    for (const char* flag : {"pni" /* SSE3 */, "ssse3", "sse4_1", "sse4_2", "popcnt", "cx16", "lahf_lm", "avx", "avx2",
                             "bmi1", "bmi2", "fma", "f16c", "abm", "movbe", "xsave"})
        if (flags.find(std::string(" ") + flag + " ") == std::string::npos) expected = false;
    EXPECT_EQ(processorRunsV3(), expected) << flags;
}
