// The Passive evaluation's material table: 2^16 entries of four 32-bit words indexed by a hash of
// the material signature, shared by all threads without locks. The first word is the signature
// XOR the other three, so a torn or foreign entry is recomputed rather than used.
#pragma once
#include <atomic>
#include <cstdint>

// Flags of one colour c (flags[c]).
constexpr uint8_t CanMateBareKing = 0x80;     // the enemy is a bare king and c has mating material
constexpr uint8_t KingSafetyMatters = 0x08;   // the enemy has a queen and another piece
constexpr uint8_t LonePawnWithBishops = 0x01; // one pawn, otherwise only bishops
constexpr uint8_t LonePawnWeakBishop = 0x02;  // ... at most one bishop, and the enemy has a piece
constexpr uint8_t KnightAndPawn = 0x04;       // exactly a knight and a pawn, and the enemy has a piece
// Global flags, kept in Black's byte.
constexpr uint8_t InsufficientMaterial = 0x10;  // no pawns or heavy pieces, minors cannot win
constexpr uint8_t OppositeBishopsPossible = 0x20; // one bishop each and pawns, counts close
constexpr uint8_t PawnRecogniser = 0x40;      // a single pawn, or bishop and pawn, against a bare king

struct PassiveMaterial {
    uint8_t flags[2];
    uint8_t scaleExp;  // bits 0-2 Black's exponent, bits 3-5 White's
    uint8_t phase256;  // 0 opening .. 255 no pieces
    int16_t mgMaterial;
    int16_t egMaterial;
    int16_t pieceValue[2];  // 320 per minor, 500 per rook, 975 per queen
};

constexpr uint32_t MaterialTableEntries = 1u << 16;

struct MaterialTableEntry {
    std::atomic<uint32_t> words[4];
};
extern MaterialTableEntry passiveMaterialTable[MaterialTableEntries];

uint32_t materialHash(uint32_t materialSig);
// The entry of the signature, computed and stored on a miss (gamePhase as the board keeps it).
PassiveMaterial probeMaterial(uint32_t materialSig, int gamePhase);
// The entry computed from scratch.
PassiveMaterial computeMaterial(uint32_t materialSig, int gamePhase);
void clearMaterialTable();

// Score scale (of 16) of a scale exponent.
constexpr int scaleOfExponent(int exponent) { return (1 << exponent) >> 1; }
