// The Passive evaluation's pawn table: 2^18 entries of three 32-bit words indexed by the pawn key,
// shared by all threads without locks and validated by check words derived from the key.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/position/board.h"

struct PassivePawns {
    uint8_t passedFiles[2];  // Black's, White's files with a passed pawn
    int16_t mgPawns;         // White's point of view
    int16_t egPawns;
};

constexpr uint32_t PawnTableEntries = 1u << 18;

struct PassivePawnEntry {
    std::atomic<uint32_t> check;   // key bits 32-63 XOR the score word
    std::atomic<uint32_t> files;   // key bits 16-31 XOR the passed files (low half), passed files (high half)
    std::atomic<uint32_t> scores;  // mgPawns low, egPawns high
};
extern PassivePawnEntry passivePawnTable[PawnTableEntries];

PassivePawns probePassivePawns(const Board& board);
PassivePawns computePassivePawns(const Board& board);
void clearPassivePawnTable();
