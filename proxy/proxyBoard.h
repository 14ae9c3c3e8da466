// Pagewick's own light board: eight text rows of piece letters, with a lenient legality test
// that checks king safety against sliding pieces only.
#pragma once
#include <cstdint>

struct ProxyBoard {
    char rows[8][10];     // row r is rank r + 1, character c is file c; then "\n" and a zero
    uint8_t sideToMove;   // 0 white, 1 black
    uint8_t lastFromFile, lastFromRank, lastToFile, lastToRank;  // the last move, for en passant
};

// From-file in bits 12-15, from-rank 8-11, to-file 4-7, to-rank 0-3; NoProxyMove for none.
using ProxyMove = uint16_t;
constexpr ProxyMove NoProxyMove = 0xFFFF;

// canMove's answer for an allowed ordinary move; an en-passant capture answers the captured
// pawn's square as file * 16 + rank instead, and a refused move 0.
constexpr int OrdinaryMove = 0xFFFF;

void resetBoard(ProxyBoard* board);
int canMove(ProxyBoard* board, int fromFile, int fromRank, int toFile, int toRank);
bool inCheckBySliders(const ProxyBoard* board, char kingLetter);
// Whether a queen, rook or bishop of the given side attacks the square along a line.
bool attackedBySliders(const ProxyBoard* board, int file, int rank, bool byWhite);

inline char pieceAt(const ProxyBoard* board, int file, int rank) { return board->rows[rank][file]; }
inline bool isWhitePiece(char c) { return c >= 'A' && c <= 'Z'; }
inline bool isBlackPiece(char c) { return c >= 'a' && c <= 'z'; }
