// The processor's instruction-set level, for choosing between a program's builds.
#pragma once

// One feature of the x86-64-v3 level (or of the levels below it) as the processor itself
// reports it, under the name that the kernel's flag list (/proc/cpuinfo) gives the same feature.
struct ProcessorFeature {
    const char* kernelFlag;
    bool present;
};

constexpr int V3FeatureCount = 16;

// Fills `features` with every feature that x86-64-v3 code needs, read with cpuid.
void readV3Features(ProcessorFeature (&features)[V3FeatureCount]);

// True when the processor has every x86-64-v3 feature (AVX2, BMI1/2, FMA, LZCNT, MOVBE and
// those of the levels below) and the operating system saves the AVX registers.
bool processorRunsV3();
