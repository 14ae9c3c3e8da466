// The start-up options: table size, search threads and split permissions, read from the
// command-line arguments and the processor count.
#pragma once
#include <cstdint>

struct StartOptions {
    int32_t hashsize;    // 1..12: the table has 2^(hashsize + 15) + 3 slots
    int32_t threads;     // search threads, the main thread included; 1 in SP builds
    int32_t splitRoot;   // non-zero: root moves may be shared among threads
    int32_t splitNodes;  // non-zero: interior nodes may be split among threads
    bool enoughProcessors;  // false: the MP build must refuse to start
};

extern StartOptions startOptions;

constexpr int ProcessorTextBytes = 3;  // the variable's value fits only with two characters

// The processor count from the text of NUMBER_OF_PROCESSORS: a value longer than two
// characters does not fit the three-byte buffer and counts as 0.
int32_t processorCountFromText(const char* text);

// Reads the options from argv[1..argc-1] (a later occurrence wins) and applies the ranges;
// SP builds (multiThreaded false) know "hashsize=" alone.
StartOptions readStartOptions(int argc, char** argv, int32_t processorCount, bool multiThreaded);
