// A search of the game position to a fixed depth, with no time limit and no input reading:
// the developer tool's bench and the tests use it.
#pragma once
#include <cstdint>

// Runs iterations 1 to `depth` on the game position (set up with setPosition); the result
// is in the search record. Answers the nodes (moves made) of the search.
uint64_t searchFixedDepth(int depth);
