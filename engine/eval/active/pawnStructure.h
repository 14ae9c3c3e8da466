// Pawn structure: the pawn record, the pawn cache keyed by pawnKey, the analysis that fills
// them, and the majority term read from the record's flags.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/eval/active/material.h"
#include "engine/position/board.h"

struct PawnInfo {
    uint32_t keyHigh;           // high 32 bits of pawnKey
    uint16_t keyMid;            // bits 16-31 of pawnKey
    int16_t score;              // pawn-structure score, White's view
    uint8_t pawnFiles[2];       // black, white: files holding pawns
    uint8_t kingWing[2];        // shelter weakness of files f-h
    uint8_t queenWing[2];       // shelter weakness of files a-c
    uint8_t passedFiles[2];     // files holding a passed pawn
    uint8_t candidateFiles[2];  // files holding a candidate passed pawn
    uint8_t majorityFlags;      // outside-passer and majority flags
    uint8_t openFiles;          // files without any pawn
};
static_assert(sizeof(PawnInfo) == 20, "the pawn record is five 32-bit words");

// Majority flags.
constexpr uint8_t WhiteOutside = 0x01;
constexpr uint8_t WhiteOutsideTwice = 0x02;
constexpr uint8_t BlackOutside = 0x04;
constexpr uint8_t BlackOutsideTwice = 0x08;
constexpr uint8_t BlackGapSmaller = 0x10;
constexpr uint8_t WhiteGapSmaller = 0x20;

// The pawn cache: 2^17 records of five 32-bit words, shared by all search threads without locks.
// The first word holds keyHigh XOR a hash of the other four, so a reader that catches words of
// two different writes sees a key mismatch (and recomputes) instead of a mixed record.
constexpr int PawnCacheBits = 17;
constexpr uint32_t PawnCacheEntries = 1u << PawnCacheBits;
struct PawnCacheEntry {
    std::atomic<uint32_t> words[5];
};
extern PawnCacheEntry pawnCache[PawnCacheEntries];

void clearPawnCache();
// Starts fetching the key's record, both cache lines when it straddles two.
inline void prefetchPawnCache(uint64_t pawnKey) {
    const PawnCacheEntry* entry = &pawnCache[pawnKey & (PawnCacheEntries - 1)];
    __builtin_prefetch(entry);
    __builtin_prefetch(reinterpret_cast<const char*>(entry + 1) - 1);
}
// Fills `record` from the cache or by analysis; answers the pawn score (White's view).
int pawnStructure(const Board& board, PawnInfo& record, const MaterialInfo& material);
// The analysis behind a cache miss: fills every field of `record` but the key words and score.
int analysePawnStructure(const Board& board, PawnInfo& record, const MaterialInfo& material);
// Outside passers and majorities (White's view), weighed by the defender's remaining pieces.
int majorityTerm(const PawnInfo& record, const MaterialInfo& material);
