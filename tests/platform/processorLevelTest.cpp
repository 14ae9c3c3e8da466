// The processor level read from cpuid must agree with the kernel wherever the kernel states a
// feature: a wrong bit would start the twins where they fault, or never start them. A virtual
// machine's kernel may leave a flag out of its list (LZCNT's "abm" on some hosts) although the
// processor has the feature, so a flag the kernel does not list proves nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "platform/processorLevel.h"

namespace {

std::set<std::string> kernelFlags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line) && line.rfind("flags", 0) != 0) {
    }
    std::set<std::string> flags;
    if (line.rfind("flags", 0) != 0) return flags;
    std::istringstream words(line.substr(line.find(':') + 1));
    std::string word;
    while (words >> word) flags.insert(word);
    return flags;
}

}  // namespace

TEST(ProcessorLevel, AgreesWithEveryFlagTheKernelStates) {
    std::set<std::string> flags = kernelFlags();
    if (flags.empty()) GTEST_SKIP() << "no feature flags in /proc/cpuinfo";
    ProcessorFeature features[V3FeatureCount];
    readV3Features(features);
    bool kernelStatesAll = true;
    std::set<std::string> names;
    for (const ProcessorFeature& feature : features) {
        names.insert(feature.kernelFlag);
        if (flags.count(feature.kernelFlag) != 0)
            EXPECT_TRUE(feature.present) << "the kernel lists " << feature.kernelFlag << ", cpuid does not";
        else {
            kernelStatesAll = false;
            if (feature.present) std::cout << "the kernel does not list " << feature.kernelFlag << "; cpuid reports it\n";
        }
    }
    EXPECT_EQ(names.size(), size_t(V3FeatureCount)) << "a feature is read twice";
    // The kernel lists "avx" only where it saves the AVX state, so the level follows.
    if (kernelStatesAll) EXPECT_TRUE(processorRunsV3());
}

TEST(ProcessorLevel, RunsV3OnlyWithEveryFeature) {
    ProcessorFeature features[V3FeatureCount];
    readV3Features(features);
    bool all = true;
    for (const ProcessorFeature& feature : features) all = all && feature.present;
    if (processorRunsV3()) EXPECT_TRUE(all);
}
