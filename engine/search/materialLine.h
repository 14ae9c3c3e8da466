// A short line by material alone, shown as the continuation after the engine's move.
#pragma once
#include "engine/search/searchContext.h"

// Fail-hard alpha-beta on material (pawn 1 .. queen 9) to `depth`, then captures to quiescence.
// Never answers above beta; with no move at all answers alpha. Touches neither the table nor
// the statistics. The line gets PvLineLength words.
int materialLine(SearchContext& context, int depth, int alpha, int beta, Move* line);
