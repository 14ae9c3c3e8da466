// The transposition table: one shared array of 16-byte slots addressed by the position key.
// Threads read and write it without locks on purpose: MP builds keep key XOR data in the
// check word, so a slot torn by two writers reads as empty; SP builds keep the plain key.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/buildConfig.h"
#include "engine/position/types.h"

struct Board;
struct SearchContext;

struct HashEntry {
    uint64_t check;  // MP builds: key XOR data; SP builds: the key itself
    uint64_t data;   // move, depth, age * 16 + bound, score; bits 48-63 never written
};
static_assert(sizeof(HashEntry) == 16);

// Bound kinds.
constexpr int BoundNone = 0;
constexpr int BoundUpper = 1;  // true score <= score
constexpr int BoundLower = 2;  // true score >= score
constexpr int BoundExact = 3;

// Slots looked at per position: the window starts at key AND hashMask and runs past it.
constexpr int HashWindow = 4;

extern HashEntry* hashTable;
extern uint32_t hashMask;
extern uint64_t hashSlotCount;
extern uint32_t hashAge;           // current generation, 0..15
extern int32_t ageDistance[16];    // (hashAge - a) mod 16

// A copy of a slot that held the probed position.
struct HashHit {
    Move move;
    int depth;  // unsigned 8-bit as stored
    int bound;
    int score;  // as stored: mate scores relative to the position
};

// Field access of the data word.
constexpr Move hashDataMove(uint64_t data) { return Move(data & 0xFFFF); }
constexpr int hashDataDepth(uint64_t data) { return int((data >> 16) & 0xFF); }
constexpr int hashDataBound(uint64_t data) { return int((data >> 24) & 3); }
constexpr int hashDataAge(uint64_t data) { return int((data >> 28) & 15); }
constexpr int hashDataScore(uint64_t data) { return int16_t(uint16_t(data >> 32)); }

// Relaxed atomic access: other threads write the same words concurrently (MP builds).
inline uint64_t loadHashWord(const uint64_t& word) {
    return std::atomic_ref<uint64_t>(const_cast<uint64_t&>(word)).load(std::memory_order_relaxed);
}
inline void storeHashWord(uint64_t& word, uint64_t value) {
    std::atomic_ref<uint64_t>(word).store(value, std::memory_order_relaxed);
}

// Does a copied slot hold the position with this key?
inline bool hashSlotHolds(uint64_t check, uint64_t data, uint64_t key) {
    if constexpr (MultiThreaded) return (check ^ data) == key;
    return check == key;
}

// First hit in the key's window, slot order. Copies both words before testing them, so the
// answer never mixes two writers.
inline bool probeHash(uint64_t key, HashHit& hit) {
    const HashEntry* slot = hashTable + (key & hashMask);
    for (int i = 0; i < HashWindow; ++i) {
        uint64_t check = loadHashWord(slot[i].check);
        uint64_t data = loadHashWord(slot[i].data);
        if (hashSlotHolds(check, data, key)) {
            hit.move = hashDataMove(data);
            hit.depth = hashDataDepth(data);
            hit.bound = hashDataBound(data);
            hit.score = hashDataScore(data);
            return true;
        }
    }
    return false;
}

// Mate scores are kept relative to the position in the table and to the root in the search.
inline int scoreToHash(int score, int ply) {
    if (score < -MateThreshold) return score - ply;
    if (score > MateThreshold) return score + ply;
    return score;
}
inline int scoreFromHash(int score, int ply) {
    if (score < -MateThreshold) return score + ply;
    if (score > MateThreshold) return score - ply;
    return score;
}

// The zero-window search's use of a hit at a node of `depth` >= 1 deciding against `beta`:
// answers true with the node's result in `score` when the hit ends the node. A bound of
// lesser depth counts only when it is a mate bound, since a mate does not go away with depth.
inline bool hashCutsZeroWindow(const HashHit& hit, int depth, int beta, int ply, int& score) {
    int bound = hit.bound;
    if (hit.depth < depth) {
        if (hit.score < -MateThreshold && (bound & BoundUpper)) {
            bound = BoundUpper;
        } else if (hit.score > MateThreshold && (bound & BoundLower)) {
            bound = BoundLower;
        } else {
            return false;
        }
    }
    score = scoreFromHash(hit.score, ply);
    return bound == BoundExact || ((bound & BoundLower) && score >= beta) ||
           ((bound & BoundUpper) && score < beta);
}

// Starts fetching the key's window: its first and last slots, which may lie on two cache lines.
inline void prefetchHash(uint64_t key) {
    const HashEntry* window = hashTable + (key & hashMask);
    __builtin_prefetch(window);
    __builtin_prefetch(window + HashWindow - 1);
}

// Allocates 2^(hashsize + 15) + 3 zero-filled slots, replacing any earlier table; hashsize is
// already clamped to 1..12.
void allocateHashTable(int hashsize);
void freeHashTable();
// Score already converted by scoreToHash. A hit keeps a deeper entry's result; a miss
// replaces the window's slot of the oldest generation, then the shallowest, then the weakest bound.
void storeHash(uint64_t key, Move move, int depth, int bound, int score);
// First hit for the board's key; the score is not converted.
bool probeHashRoot(const Board& board, HashHit& hit);
// Writes a 0-terminated line into the table, deepest position first, as move-only entries
// where the position has none. The context's board is left as it was.
void storePv(SearchContext& context, const Move* line);
// Next generation: entries of earlier searches lose standing against new ones.
void advanceHashAge();
// Position set-up: generation 0, every slot's depth byte 128 and its check word broken, so
// no position is found until stored again.
void resetHash();
// Zero-fills every slot and resets the generation (a bench starts from an empty table).
void clearHashTable();
