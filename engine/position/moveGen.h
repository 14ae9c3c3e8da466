// Move generators. Each writes at `list` and answers the position after its last move; the
// four list generators also write the terminating 0 and answer its position.
#pragma once
#include "engine/position/board.h"

Move* generateCaptures(const Board& board, Move* list);
Move* generateQuiet(const Board& board, Move* list);
Move* generateEvasions(const Board& board, Move* list);
Move* generateQuietChecks(const Board& board, Move* list);

Move* pieceMoves(const Board& board, Move* list, Bitboard target);
Move* pieceMovesFrom(const Board& board, Move* list, Bitboard fromMask, Bitboard target);
Move* pawnCaptures(const Board& board, Move* list, Bitboard fromMask, Bitboard target);
Move* promotionPushes(const Board& board, Move* list, Bitboard fromMask, Bitboard target);
Move* pawnPushes(const Board& board, Move* list, Bitboard fromMask, Bitboard target);
Move* castlingMoves(const Board& board, Move* list);

// Every legal move of `board`, under-promotions included; `list` needs MoveListCapacity
// entries. Answers the count (the appended under-promotions are not 0-terminated).
int legalMoves(const Board& board, Move* list);
// Side to move not in check: the number of legal moves (what legalMoves answers), counted
// without listing those that need no legality test. Perft's last ply.
int legalMoveCount(const Board& board);
