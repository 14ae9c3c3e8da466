// The evaluation cache: 2^20 entries of three 32-bit words shared by all search threads
// without locks. The check word ties the score to the key, so an entry torn between two
// writers fails the probe instead of being used.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int EvalCacheBits = 20;
constexpr uint32_t EvalCacheEntries = 1u << EvalCacheBits;
constexpr int EmptyCachedScore = -32768;

struct EvalCacheEntry {
    std::atomic<uint32_t> sigWord;    // materialSig of the stored position
    std::atomic<uint32_t> checkWord;  // high 32 bits of the key XOR dataWord
    std::atomic<uint32_t> dataWord;   // score in the high half, key bits 16-31 in the low half
};

extern EvalCacheEntry evalCache[EvalCacheEntries];

// Marks every entry empty.
void clearEvalCache();
// Starts fetching the key's entry, both cache lines when it straddles two.
inline void prefetchEvalCache(uint64_t key) {
    const EvalCacheEntry* entry = &evalCache[key & (EvalCacheEntries - 1)];
    __builtin_prefetch(entry);
    __builtin_prefetch(reinterpret_cast<const char*>(entry + 1) - 1);
}
// Answers the stored side-to-move score, or EmptyCachedScore on a miss or an empty entry.
int probeEvalCache(uint64_t key, uint32_t materialSig);
// Stores the side-to-move score (before fifty-move scaling); only its low 16 bits are kept.
void storeEvalCache(uint64_t key, uint32_t materialSig, int score);
