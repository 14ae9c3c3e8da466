// The processor's instruction-set level, for choosing between a program's builds.
#pragma once

// True when the processor has every x86-64-v3 feature (AVX2, BMI1/2, FMA, LZCNT, MOVBE and
// those of the levels below) and the operating system saves the AVX registers.
bool processorRunsV3();
