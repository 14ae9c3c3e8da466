// Start-up tables: geometry, rotated-bitboard attack tables, Zobrist keys and the
// engine's pseudo-random generator. Written once at start-up, read-only afterwards.
#pragma once
#include "engine/position/board.h"

// Constant tables.
extern const Bitboard rankMask[8];
extern const Bitboard fileMask[8];
extern const uint8_t diagShiftA1H8[64];
extern const uint8_t diagShiftA8H1[64];

// Computed tables (buildTables).
extern Bitboard squareBit[64];
extern Bitboard rotMaskFiles[64];
extern Bitboard rotMaskA1H8[64];
extern Bitboard rotMaskA8H1[64];
extern uint8_t distance[64][64];
extern uint8_t lowBitOfByte[256];
extern uint8_t highBitOfByte[256];
extern Bitboard knightAttacks[64];
extern Bitboard kingAttacks[64];
extern Bitboard pawnAttacks[64][2];
extern Bitboard epNeighbours[64];
extern Bitboard rankAttacks[64][64];
extern Bitboard fileAttacks[64][64];
extern Bitboard diagAttacksA1H8[64][64];
extern Bitboard diagAttacksA8H1[64][64];
extern Bitboard rays[19][64];            // indexed by direction delta + 9
extern uint8_t directionKind[19];        // indexed by delta + 9: Bishop, Rook or 0
extern int8_t directionBetween[64][64];
extern Bitboard squaresBetween[64][64];  // all ones when the squares share no line
extern Bitboard passedPawnMask[64][2];
extern Bitboard adjacentFiles[64];

// Castling (buildCastling).
extern uint8_t castleMask[64];

// Zobrist keys (buildKeys).
extern uint64_t pieceKeys[16][64];
extern uint64_t castleKeys[4];
extern uint64_t epKeys[8];
extern uint64_t castleChangeKeys[16];
constexpr uint64_t SideKey = 0x7ffb432eb007cecfULL;  // XORed in when white is to move

// The engine's one pseudo-random generator: state = state * 1103515245 + 12345.
extern uint32_t randomSeed;
uint64_t nextRandom64();  // two steps: high half from the first, low half from the second
uint32_t stepRandom();    // one step; answers the new state

void buildTables();
void buildKeys();      // also reseeds randomSeed from the tick count
void buildCastling();
// The three above in order: what the position layer needs before any board is set up. The
// engine's start-up (startUp) calls it; so do tests of the position layer alone.
void buildPositionTables();

inline int directionIndex(int delta) { return delta + 9; }

// Sliding attacks: one shift, one mask and one load per line.
inline Bitboard rankAttacksFrom(const Board& board, int square) {
    return rankAttacks[square][(occupied(board) >> (8 * rankOf(square) + 1)) & 63];
}
inline Bitboard fileAttacksFrom(const Board& board, int square) {
    return fileAttacks[square][(board.rotFiles >> (8 * fileOf(square) + 1)) & 63];
}
inline Bitboard diagA1H8AttacksFrom(const Board& board, int square) {
    return diagAttacksA1H8[square][(board.rotDiagA1H8 >> (diagShiftA1H8[square] & 63)) & 63];
}
inline Bitboard diagA8H1AttacksFrom(const Board& board, int square) {
    return diagAttacksA8H1[square][(board.rotDiagA8H1 >> (diagShiftA8H1[square] & 63)) & 63];
}
inline Bitboard bishopAttacksFrom(const Board& board, int square) {
    return diagA1H8AttacksFrom(board, square) | diagA8H1AttacksFrom(board, square);
}
inline Bitboard rookAttacksFrom(const Board& board, int square) {
    return rankAttacksFrom(board, square) | fileAttacksFrom(board, square);
}
inline Bitboard queenAttacksFrom(const Board& board, int square) {
    return bishopAttacksFrom(board, square) | rookAttacksFrom(board, square);
}

// Nearest occupied square from `square` (exclusive) in direction `delta`, or -1.
inline int nearestInDirection(const Board& board, int square, int delta) {
    Bitboard hit = rays[delta + 9][square] & occupied(board);
    if (!hit) return -1;
    return delta > 0 ? lowestSquare(hit) : highestSquare(hit);
}
