// The thinking record and the one thinking line printed after the engine's move.
#pragma once
#include <cstdint>

#include "engine/position/types.h"

constexpr int ThinkingLineMoves = 7;  // the move played, five continuation moves, a 0

struct ThinkingRecord {
    int32_t score;    // centipawns from the engine's side
    int32_t elapsed;  // ms
    int32_t depth;
    uint64_t nodes;
    Move line[ThinkingLineMoves];
};

// Starts zero and changes only when a deep enough result is published.
extern ThinkingRecord thinkingRecord;

// Copies the search record's result into the thinking record when "post" is on and the
// result comes from depth 7 or more after at least 100 ms.
void updateThinkingRecord();
// Score as shown: mate scores moved 8192 towards zero, other non-zero scores jittered by
// -15..+16 (one step of randomSeed).
int32_t displayedScore(int32_t score);
// Computes the continuation after the move just played (always) and prints the line when
// "post" is on.
void printThinkingLine(Move played);
