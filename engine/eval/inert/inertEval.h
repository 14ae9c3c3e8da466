// The Inert evaluation's tables and parts.
#pragma once
#include <cstdint>

#include "engine/eval/inert/inertTerms.h"
#include "engine/position/board.h"

// Material table: one entry per materialIndex.
constexpr int MaterialIndexCount = 236196;
constexpr uint16_t PhaseMask = 0xFF;
constexpr uint16_t WhiteAttacksKing = 0x400;   // White has a queen and a piece: Black's king safety counts
constexpr uint16_t BlackAttacksKing = 0x800;   // the same for Black against White's king
constexpr uint16_t BishopsOnly = 0x1000;       // one bishop each and nothing else, pawn counts close
constexpr uint16_t BlackMatesBareKing = 0x2000;
constexpr uint16_t WhiteMatesBareKing = 0x4000;

struct InertMaterialEntry {
    uint16_t flags;
    int16_t value;  // 1/32 centipawn, before materialDiff x 3399
};
extern InertMaterialEntry inertMaterial[MaterialIndexCount];

extern int16_t shelterOwn[4096];
extern int16_t shelterStorm[4096];

// Start-up square sets by pawn colour and square.
extern Bitboard escortSquares[2][64];
extern Bitboard outsideSquare[2][2][64];  // [pawn colour][pawn's side to move][square]
extern Bitboard supportSquares[2][64];
extern Bitboard stopAttackers[2][64];     // enemy pawn squares that attack the stop square
extern Bitboard twoAheadAttackers[2][64]; // ... the square two ahead

void buildInertPst();
void buildInertTables();

struct InertPawns {
    uint8_t passedFiles[2];
    int16_t pawnA, pawnB;
    int16_t shelterSlots[2][3];
};
constexpr uint32_t InertPawnEntries = 1u << 18;
InertPawns probeInertPawns(const Board& board);
InertPawns analyseInertPawns(const Board& board);
void clearInertPawnTable();

// Static evaluation in centipawns, side to move's view; fills `terms` when given.
int inertEvaluate(const Board& board, InertTerms* terms);

// Value and flags for the board's material, the table's or built by hand beyond one queen a side.
InertMaterialEntry inertMaterialOf(const Board& board);
