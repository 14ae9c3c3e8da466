// The three-line banner printed once the start-up tables are built.
#pragma once
#include <cstdint>

// The build's feature line, without its line feed.
const char* bannerFeatureLine();
// Prints the three banner lines, each ended by LF; MP builds show the thread count.
void printBanner(int32_t threads);
