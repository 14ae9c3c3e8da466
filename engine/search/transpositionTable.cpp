// The transposition table: allocation, store with its replacement rule, the root probe, the
// principal-variation store, generations and reset.
#include "engine/search/transpositionTable.h"

#include <cstring>

#include "engine/position/legality.h"
#include "engine/position/makeMove.h"
#include "engine/search/searchContext.h"
#include "platform/memory.h"

HashEntry* hashTable = nullptr;
uint32_t hashMask = 0;
uint64_t hashSlotCount = 0;
uint32_t hashAge = 0;
int32_t ageDistance[16] = {};

namespace {

constexpr uint64_t KeptBits = 0xFFFF000000000000ULL;  // bits 48-63: a store never changes them
constexpr uint64_t DepthByte = 0x0000000000FF0000ULL;
constexpr uint64_t ResetDepth = 0x80;                  // no real search depth is 128

uint64_t packHashData(uint64_t kept, Move move, int depth, int bound, int score) {
    return (kept & KeptBits) | uint64_t(move) | uint64_t(uint8_t(depth)) << 16 |
           uint64_t(bound & 3) << 24 | uint64_t(hashAge) << 28 | uint64_t(uint16_t(score)) << 32;
}

// Data word first, then the check word that validates it.
void writeSlot(HashEntry& slot, uint64_t key, uint64_t data) {
    storeHashWord(slot.data, data);
    storeHashWord(slot.check, MultiThreaded ? key ^ data : key);
}

int replacementPriority(uint64_t data) {
    return (ageDistance[hashDataAge(data)] * 256 - hashDataDepth(data)) * 4 - hashDataBound(data);
}

}  // namespace

void allocateHashTable(int hashsize) {
    uint64_t slots = uint64_t(1) << (hashsize + 15);
    hashMask = uint32_t(slots - 1);
    hashSlotCount = slots + 3;  // the probe window of the last index runs three slots past it
    if (hashTable != nullptr) freeTable(hashTable);
    hashTable = static_cast<HashEntry*>(allocateTable(hashSlotCount * sizeof(HashEntry)));
    hashAge = 0;
    std::memset(ageDistance, 0, sizeof ageDistance);
}

void freeHashTable() {
    freeTable(hashTable);
    hashTable = nullptr;
}

void storeHash(uint64_t key, Move move, int depth, int bound, int score) {
    HashEntry* window = hashTable + (key & hashMask);
    uint64_t datas[HashWindow];
    for (int i = 0; i < HashWindow; ++i) {
        uint64_t check = loadHashWord(window[i].check);
        uint64_t data = loadHashWord(window[i].data);
        if (!hashSlotHolds(check, data, key)) {
            datas[i] = data;
            continue;
        }
        uint64_t merged;
        if (hashDataDepth(data) > depth) {
            // A deeper result stands; only the age and an empty move are refreshed.
            Move kept = hashDataMove(data) != 0 ? hashDataMove(data) : move;
            merged = packHashData(data, kept, hashDataDepth(data), hashDataBound(data),
                                  hashDataScore(data));
        } else {
            Move kept = move != 0 ? move : hashDataMove(data);
            merged = packHashData(data, kept, depth, bound, score);
        }
        writeSlot(window[i], key, merged);
        return;
    }
    int chosen = 0;
    int bestPriority = replacementPriority(datas[0]);
    for (int i = 1; i < HashWindow; ++i) {
        int priority = replacementPriority(datas[i]);
        if (priority > bestPriority) {
            bestPriority = priority;
            chosen = i;
        }
    }
    writeSlot(window[chosen], key, packHashData(datas[chosen], move, depth, bound, score));
}

bool probeHashRoot(const Board& board, HashHit& hit) { return probeHash(board.key, hit); }

void storePv(SearchContext& context, const Move* line) {
    Move move = line[0];
    Board& board = context.board;
    if (move == 0 || !isValidMove(board, move)) return;
    uint64_t key = board.key;
    UndoRecord undo;
    saveState(context, undo);
    makeMove(context, undo, move, -1);
    storePv(context, line + 1);
    storeHash(key, move, -127, BoundNone, -MateValue);
    unmakeMove(context, undo, move);
}

void advanceHashAge() {
    hashAge = (hashAge + 1) & 15;
    for (int age = 0; age < 16; ++age) ageDistance[age] = int32_t((hashAge - age) & 15);
}

void resetHash() {
    hashAge = 0;
    std::memset(ageDistance, 0, sizeof ageDistance);  // every generation counts as current
    for (uint64_t i = hashSlotCount; i-- > 0;) {
        HashEntry& slot = hashTable[i];
        uint64_t data = (loadHashWord(slot.data) & ~DepthByte) | ResetDepth << 16;
        storeHashWord(slot.data, data);
        // The new depth byte already breaks an MP check word. An SP slot holds the plain key,
        // so it is cleared too: otherwise an entry of the previous game would be found with
        // depth 128, give cutoffs at every depth and never be replaced by a deeper result.
        if constexpr (!MultiThreaded) storeHashWord(slot.check, 0);
    }
}

void clearHashTable() {
    std::memset(static_cast<void*>(hashTable), 0, hashSlotCount * sizeof(HashEntry));
    hashAge = 0;
    std::memset(ageDistance, 0, sizeof ageDistance);
}
