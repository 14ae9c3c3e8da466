// Allocation and reset of the transposition table.
#include "engine/search/transpositionTable.h"

#include "platform/memory.h"

HashEntry* hashTable = nullptr;
uint32_t hashMask = 0;
uint64_t hashSlotCount = 0;

void allocateHashTable(int hashsize) {
    uint64_t slots = uint64_t(1) << (hashsize + 15);
    hashMask = uint32_t(slots - 1);
    hashSlotCount = slots + 3;  // the probe window of the last index runs three slots past it
    hashTable = static_cast<HashEntry*>(allocateTable(hashSlotCount * sizeof(HashEntry)));
}

void freeHashTable() {
    freeTable(hashTable);
    hashTable = nullptr;
}

void resetHash() {
    for (uint64_t i = 0; i < hashSlotCount; ++i) {
        auto* bytes = reinterpret_cast<uint8_t*>(&hashTable[i].data);
        bytes[2] = 0x80;
    }
}
