// Squares, colours, piece codes, the 16-bit move word and the shared score constants.
#pragma once
#include <cstdint>

#include "platform/populationCount.h"

using Bitboard = uint64_t;
using Move = uint16_t;

constexpr int Black = 0;
constexpr int White = 1;

constexpr int NoPiece = 0;
constexpr int Pawn = 1;
constexpr int Knight = 2;
constexpr int Bishop = 3;
constexpr int Rook = 4;
constexpr int Queen = 5;
constexpr int King = 6;

constexpr int NoSquare = -1;

// Letter of each piece code; the FEN reader turns letters into codes with it.
constexpr const char* pieceLetters = " pnbrqk  PNBRQK ";

constexpr int makePiece(int colour, int type) { return type | (colour << 3); }
constexpr int pieceType(int code) { return code & 7; }
constexpr int pieceColour(int code) { return code >> 3; }

constexpr int fileOf(int square) { return square & 7; }
constexpr int rankOf(int square) { return square >> 3; }
constexpr int makeSquare(int file, int rank) { return rank * 8 + file; }
// Rank counted from `colour`'s own back rank, 0 to 7.
constexpr int relativeRank(int square, int colour) { return colour == White ? rankOf(square) : 7 - rankOf(square); }

// The first and eighth ranks, where pawns promote.
constexpr Bitboard LastRanks = 0xFF000000000000FFULL;

// Index into Board::bitboards: 0/1 all black/white pieces, then type * 2 + colour.
constexpr int boardIndex(int type, int colour) { return type * 2 + colour; }

// Move word: to in bits 0-5, from in 6-11, promotion type in 12-14, en passant in 15.
constexpr Move PromoteKnight = 0x2000;
constexpr Move PromoteBishop = 0x3000;
constexpr Move PromoteRook = 0x4000;
constexpr Move PromoteQueen = 0x5000;
constexpr Move EnPassantFlag = 0x8000;
constexpr Move NoMove = 0;

constexpr int moveTo(Move move) { return move & 63; }
constexpr int moveFrom(Move move) { return (move >> 6) & 63; }
constexpr int movePromotion(Move move) { return (move >> 12) & 7; }
constexpr bool isEnPassant(Move move) { return (move & EnPassantFlag) != 0; }
constexpr Move makeMoveWord(int from, int to, int flags = 0) { return Move(from * 64 + to + flags); }

// Castling moves are the king's two-square moves.
constexpr Move WhiteShortCastle = 262;
constexpr Move WhiteLongCastle = 258;
constexpr Move BlackShortCastle = 3902;
constexpr Move BlackLongCastle = 3898;

// Castling-right bits.
constexpr int CastleWhiteShort = 1;
constexpr int CastleWhiteLong = 2;
constexpr int CastleBlackShort = 4;
constexpr int CastleBlackLong = 8;

// Where the pawn taken en passant stands: to-square minus this, by mover colour.
constexpr int epCaptureOffset[2] = {-8, 8};

// Exchange values by piece code, and what a promotion to that type gains over the pawn.
constexpr int16_t pieceValue[16] = {0, 100, 320, 320, 500, 1000, 10000, 0,
                                    0, 100, 320, 320, 500, 1000, 10000, 0};
constexpr int16_t pieceValueLessPawn[16] = {0, 0, 220, 220, 400, 900, 9900, 0,
                                            0, 0, 220, 220, 400, 900, 9900, 0};

// Scores, centipawns from the side to move's point of view.
constexpr int MateValue = 29800;
constexpr int MateThreshold = 29288;
constexpr int NoScore = -32767;

// Men a side can have; the FEN reader drops any beyond it, which bounds every move list.
constexpr int MaxMenPerSide = 16;

// Room every move list must have: with at most 16 men a side, even fifteen queens and a king
// give fewer pseudo-legal moves than this (15 x 27 + 8 + 2).
constexpr int MoveListCapacity = 512;

// Plies of game plus search line that the key history can hold.
constexpr int KeyHistorySize = 1024;

inline int lowestSquare(Bitboard set) { return __builtin_ctzll(set); }
inline int highestSquare(Bitboard set) { return 63 - __builtin_clzll(set); }
inline int popCount(Bitboard set) { return populationCount(set); }
inline Bitboard withoutLowest(Bitboard set) { return set & (set - 1); }
