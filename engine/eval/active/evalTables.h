// The Active evaluation's own tables: piece and king square tables, curves by index, and the
// pawn, edge and majority tables that buildEvalTables computes at start-up.
#pragma once
#include <array>
#include <cstdint>

#include "engine/position/types.h"

using SquareTable = std::array<int16_t, 64>;

// Square tables seen from White (a1 = 0); Black reads them at a mirrored square.
extern const SquareTable knightPst;
extern const SquareTable bishopPst;
extern const SquareTable rookPst;
extern const SquareTable queenPst;
extern const SquareTable knightOutpost;
extern const SquareTable kingBase;
extern const SquareTable kingCentre;
extern const SquareTable kingKingside;
extern const SquareTable kingQueenside;
extern const SquareTable kbnCorner;

// Curves by index.
extern const std::array<int16_t, 128> outsideWeight;    // by pieceMaterial
extern const std::array<int16_t, 64> shelterCurve;      // by shelter index
extern const std::array<int16_t, 64> shelterScale;      // by shelter index
extern const std::array<int32_t, 128> kingAttackCurve;  // by attack points + 8
constexpr int KingAttackCurveOffset = 8;

// Built by rule (buildEvalTables).
extern uint8_t adjacentPairTop[256];          // 1 + top i with bits i and i+1 set, else 0
extern uint8_t widestGap[256];                // longest run of clear bits between two set bits
extern Bitboard pawnSquare[2][2][64];         // [pawn colour][side to move][pawn square]: catching kings
extern Bitboard sideNeighbours[64];           // same-rank neighbours, ranks 2 to 7
extern Bitboard adjacentSouth[64];            // squares below on the neighbouring files, ranks 2 to 7
extern Bitboard adjacentNorth[64];            // squares above on the neighbouring files, ranks 2 to 7
extern uint8_t outsideFar[256][256];          // [passed or candidate files][enemy pawn files]
extern uint8_t outsideNear[256][256];
extern Bitboard edgeOpposition[64];           // edge squares: two steps toward the centre
extern Bitboard edgeNeighbours[64];           // edge squares: neighbours along the edge

// Squares whose file + rank is even (a1 is dark).
constexpr Bitboard DarkSquares = 0xAA55AA55AA55AA55ULL;
constexpr Bitboard LightSquares = ~DarkSquares;
inline bool isDarkSquare(int square) { return ((fileOf(square) + rankOf(square)) & 1) == 0; }
