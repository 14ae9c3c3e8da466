// The UCI game position: "position" and "ucinewgame". The interface sends the whole game with
// every move, so the table and the caches are kept across "position" (they are keyed by
// position); only "ucinewgame" empties them.
#pragma once
#include "engine/position/types.h"

// The words after "position": "startpos" or "fen" and the FEN, then optionally "moves" and
// moves in coordinates (e2e4, e7e8q, castling as the king's move). A broken FEN, an illegal
// move or too long a game is answered with "info string" and the reason, and the position
// stays as it was.
void setUciPosition(const char* text);
// Start position, and the table, caches and statistics of earlier games emptied.
void startUciGame();
// The game was set up from the start position, so the book knows where it stands.
bool uciGameFromStart();
// The move a coordinate word names among `list`, or NoMove.
Move findCoordinateMove(const char* word, const Move* list, int count);
