// The transposition table: one shared array of 16-byte slots addressed by the position key.
#pragma once
#include <cstdint>

struct HashEntry {
    uint64_t check;  // MP builds: key XOR data; SP builds: the key itself
    uint64_t data;   // move, depth, age * 16 + bound, score; bytes 6-7 never written
};

extern HashEntry* hashTable;
extern uint32_t hashMask;
extern uint64_t hashSlotCount;

// Allocates 2^(hashsize + 15) + 3 zero-filled slots; hashsize is already clamped to 1..12.
void allocateHashTable(int hashsize);
void freeHashTable();
// Generation back to 0 and every slot's depth byte to 0x80 (position set-up).
void resetHash();
