// The material record of one evaluation, read from the material signature, and the trade
// correction added to the material score.
#pragma once
#include <cstdint>

#include "engine/position/board.h"

struct MaterialInfo {
    int32_t pawnCount[2];      // black, white
    int32_t knightCount[2];
    int32_t bishopCount[2];
    int32_t rookCount[2];
    int32_t queenCount[2];
    int32_t materialScore;     // pawn units x 100, White's minus Black's
    int32_t minors[2];         // knights + bishops
    int32_t majors[2];         // rooks + 2 x queens
    int32_t pieceMaterial[2];  // 3 per minor, 5 per rook, 9 per queen; no pawns
    Bitboard allPawns;         // both colours' pawns
    int32_t endgame;           // 1 when either side's pieceMaterial is below 15
    int32_t shelter[2];        // king-shelter indexes, set by the king step in the middlegame
    int8_t kingRef[2];         // king squares as the king-attack terms see them
};

// Counts come from the signature's fields: four bits of pawns, the low two bits of each piece
// field, so a fourth piece of one kind reads as none. allPawns, shelter and kingRef start empty.
MaterialInfo readMaterial(uint32_t materialSig);

// Bonus (White's view) for the side ahead in the trade of pieces.
int tradeCorrection(const MaterialInfo& material);

inline bool hasPieces(const MaterialInfo& material, int colour) {
    return material.pieceMaterial[colour] != 0;
}
