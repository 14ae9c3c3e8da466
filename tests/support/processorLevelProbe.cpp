// Tells the test scripts what the programs' hand-over decides on this processor: prints
// "x86-64-v3" and exits 0 where the twins run, else prints "baseline" and exits 1.
#include <cstdio>

#include "platform/processorLevel.h"

int main() {
    bool runsV3 = processorRunsV3();
    std::puts(runsV3 ? "x86-64-v3" : "baseline");
    return runsV3 ? 0 : 1;
}
