// Make, unmake and the null move. Every make is paired with one unmake on the same position
// with the same record, last in first out.
#pragma once
#include "engine/position/position.h"

// Saves what unmake needs and stores the key into keyHistory; precedes every make and null move.
void saveState(Position& context, UndoRecord& record);
// Plays a move from the generators; checkHint < 0 computes inCheck. Answers the new inCheck.
int makeMove(Position& context, UndoRecord& record, Move move, int checkHint);
void unmakeMove(Position& context, const UndoRecord& record, Move move);
void makeNull(Position& context);
void unmakeNull(Position& context, const UndoRecord& record);
