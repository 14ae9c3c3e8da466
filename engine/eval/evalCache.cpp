// The evaluation cache: indexing, probe, store and clearing.
#include "engine/eval/evalCache.h"

#include "platform/memory.h"

// Maps a key to one slot by its low 20 bits and spreads bits 16 to 63 over the data and check
// words, so a probe tests all 64 bits without the key being stored whole.
alignas(LargePageBytes) EvalCacheEntry evalCache[EvalCacheEntries];

namespace {

// Reads back as EmptyCachedScore, so even a key and signature that match a cleared entry still
// report a miss.
constexpr uint32_t EmptyDataWord = 0x80000000u;  // score half -32768

uint32_t keyHighOf(uint64_t key) { return uint32_t(key >> 32); }
uint32_t keyMidOf(uint64_t key) { return uint32_t(key >> 16) & 0xFFFF; }
EvalCacheEntry& entryFor(uint64_t key) { return evalCache[key & (EvalCacheEntries - 1)]; }

}  // namespace

void clearEvalCache() {
    for (EvalCacheEntry& entry : evalCache) {
        entry.sigWord.store(0, std::memory_order_relaxed);
        entry.checkWord.store(0, std::memory_order_relaxed);
        entry.dataWord.store(EmptyDataWord, std::memory_order_relaxed);
    }
}

int probeEvalCache(uint64_t key, uint32_t materialSig) {
    const EvalCacheEntry& entry = entryFor(key);
    uint32_t sig = entry.sigWord.load(std::memory_order_relaxed);
    uint32_t check = entry.checkWord.load(std::memory_order_relaxed);
    uint32_t data = entry.dataWord.load(std::memory_order_relaxed);
    if ((check ^ data) != keyHighOf(key) || (data & 0xFFFF) != keyMidOf(key) || sig != materialSig)
        return EmptyCachedScore;
    return int16_t(data >> 16);
}

void storeEvalCache(uint64_t key, uint32_t materialSig, int score) {
    EvalCacheEntry& entry = entryFor(key);
    // The shift drops the score's upper half: -5 is kept as 0xFFFB, and the probe's int16_t cast
    // restores the sign.
    uint32_t data = (uint32_t(score) << 16) | keyMidOf(key);
    entry.sigWord.store(materialSig, std::memory_order_relaxed);
    entry.checkWord.store(keyHighOf(key) ^ data, std::memory_order_relaxed);
    entry.dataWord.store(data, std::memory_order_relaxed);
}
