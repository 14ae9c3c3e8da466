// Make, unmake and the null move. Every make is paired with one unmake on the same context
// with the same record, last in first out.
#pragma once
#include "engine/search/searchContext.h"

// Saves what unmake needs and stores the key into keyHistory; precedes every make and null move.
void saveState(SearchContext& context, UndoRecord& record);
// Plays a move from the generators; checkHint < 0 computes inCheck. Answers the new inCheck.
int makeMove(SearchContext& context, UndoRecord& record, Move move, int checkHint);
void unmakeMove(SearchContext& context, const UndoRecord& record, Move move);
void makeNull(SearchContext& context);
void unmakeNull(SearchContext& context, const UndoRecord& record);

// The keys composed from scratch: pieces, castling rights, en-passant file and side to move,
// and the pawns alone. Make and unmake keep Board::key and pawnKey equal to these.
uint64_t composeKey(const Board& board);
uint64_t composePawnKey(const Board& board);
