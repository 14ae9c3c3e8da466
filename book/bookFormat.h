// The opening-book file format: 8-byte little-endian records; record 0 is the header, every
// other record a BookEntry; a node is a run of records reached through childIndex/childCount.
#pragma once
#include <cstdint>

constexpr uint8_t BookFormatTag = 11;
constexpr int BookRecordBytes = 8;
constexpr int BookMaxNodeRecords = 127;       // childCount and the root count are 7 bits
constexpr int BookNodeCapacity = 128;         // node buffer: room for any node the format states
constexpr uint32_t BookMaxRecordIndex = (1u << 24) - 1;
constexpr uint32_t BookMaxWeight = (1u << 18) - 1;
constexpr uint16_t BookMoveMask = 0x3FFF;     // squares and the two high move bits
constexpr const char* BookFileName = "Quillon.dat";

struct BookEntry {
    uint32_t link;  // childIndex bits 0-23, avoid bit 24, childCount bits 25-31
    uint32_t move;  // move field bits 0-13 (from + 64 * to + high bits), weight bits 14-31
};

inline uint32_t childIndex(const BookEntry& entry) { return entry.link & BookMaxRecordIndex; }
inline bool isAvoided(const BookEntry& entry) { return (entry.link >> 24) & 1; }
inline int childCount(const BookEntry& entry) { return int(entry.link >> 25); }
inline uint16_t bookMoveField(const BookEntry& entry) { return uint16_t(entry.move & BookMoveMask); }
inline uint32_t bookWeight(const BookEntry& entry) { return entry.move >> 14; }

// Squares of a move field; the high bits are not part of them.
inline int bookFrom(uint16_t field) { return field & 63; }
inline int bookTo(uint16_t field) { return (field >> 6) & 63; }

// The book's form of an engine move word (to-square in bits 0-5, from-square in bits 6-11):
// squares only, promotion and en-passant flags dropped, from and to swapped. This header stands
// alone, without the engine's types, so that the proxy can read books too.
inline uint16_t bookMoveOf(uint16_t move) { return uint16_t(((move >> 6) & 63) + 64 * (move & 63)); }

// Fields must already be in range: field < 16384, weight <= BookMaxWeight, index <= 2^24 - 1,
// count <= 127.
inline BookEntry makeBookEntry(uint16_t field, uint32_t weight, bool avoid, uint32_t index, int count) {
    return BookEntry{index | (uint32_t(avoid) << 24) | (uint32_t(count) << 25), field | (weight << 14)};
}

inline uint32_t readLittle32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
inline void writeLittle32(unsigned char* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(value >> (8 * i));
}
inline BookEntry decodeBookEntry(const unsigned char* bytes) {
    return BookEntry{readLittle32(bytes), readLittle32(bytes + 4)};
}
inline void encodeBookEntry(const BookEntry& entry, unsigned char* bytes) {
    writeLittle32(bytes, entry.link);
    writeLittle32(bytes + 4, entry.move);
}
