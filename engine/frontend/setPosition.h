// The driver's set-up of a new game position.
#pragma once

// Empties the game record, sets up the game board from FEN text and clears everything a
// previous game left: the root score, the transposition table, the evaluation caches and the
// game context's search statistics.
void setPosition(const char* text);
