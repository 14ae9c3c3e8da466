// The command interpreter: the nineteen commands of the xboard subset and the move reader.
#pragma once
#include "engine/position/types.h"

// Interprets the game record's inputLine; answers 1 when a running search must stop now.
int interpretLine();

// The legal move of the game position that `text` names (coordinates, castling words,
// promotion letter), or 0. A text shaped like a move that matches none is answered with
// "Illegal move: " and the text.
Move parseMove(const char* text);

// Writes the "pong" answers held back while the engine thought on its own move.
void sendHeldPongs();
