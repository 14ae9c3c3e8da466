// The book's offer for a position, for display: every move of the node the game's moves lead
// to that has a weight, heaviest first (the moves the engine may draw its book move from).
#pragma once
#include <cstdint>

#include "engine/position/types.h"

struct BookOffer {
    uint16_t field;   // the book's move field (matchBookMove turns it into a legal move)
    uint32_t weight;
};

// Fills `offers` (room for `capacity`) for the position after `gameMoves` from the start;
// answers their count, 0 when the file is missing, the line leaves the book or nothing weighs.
int listBookMoves(const Move* gameMoves, int gamePly, const char* path, BookOffer* offers, int capacity);
