// The move notations that Pagewick understands (standard algebraic and coordinate, in the many
// spellings interfaces use) and the conversions between its move words.
#pragma once
#include <cstdint>

#include "proxy/proxyBoard.h"

// Parses text as a move of the side to move, checks and plays it; answers the move, or
// NoProxyMove with the board unchanged.
ProxyMove applyMoveText(ProxyBoard* board, const char* text);

// The book's move word of a proxy move: from-square in bits 0-5, to-square in bits 6-11.
uint16_t bookWordOf(ProxyMove move);
// Coordinate text of a book move word: four characters and a line feed, zero-terminated.
void coordinateText(uint16_t bookWord, char text[6]);
// The move as an engine reads it, from the boards before and after it: coordinates, with the
// promotion piece in lower case when a pawn reached its last rank (castling is the king's
// two-square move), then a line feed; zero-terminated.
void engineMoveText(const ProxyBoard* before, const ProxyBoard* after, ProxyMove move, char text[7]);
