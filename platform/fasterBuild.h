// Programs built twice: once for every x86-64 processor, and once for the x86-64-v3 level
// (AVX2, BMI1/2, LZCNT, MOVBE, FMA; processors since about 2015) with link-time optimisation,
// which searches several per cent faster. The first hands over to the second where it can.
#pragma once

// The suffix of the faster program's file name: it sits beside the baseline program.
constexpr const char FasterBuildSuffix[] = "-x86-64-v3";

// Called first thing by a baseline program. When the processor runs x86-64-v3, the environment
// does not set QUILLON_BASELINE, and the running program's file with FasterBuildSuffix appended
// is there, replaces this process by that program with the same arguments (same process, same
// standard streams). Returns when any of that fails: the baseline program then runs itself.
// QUILLON_ASSUME_V3 (for tests) takes any processor for an x86-64-v3 one.
void startFasterBuild(char** args);
