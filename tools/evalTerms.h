// The eval command's term listing, one implementation per evaluation style.
#pragma once
#include "engine/position/board.h"

// Prints the evaluation of the board term by term, White's view, ending with the
// value evaluate returns; answers the exit code.
int printEvalTerms(const Board& board);
