// Thinking output for interfaces of protocol version 2: a line per completed iteration, and per
// change of the root's best move after the first second, while the engine thinks, ponders or
// analyses, always before its move; and the analysis status line.
#pragma once
#include <cstdint>

#include "engine/position/types.h"

struct SearchProgress;

// The score as version 2 shows it: centipawns from the searched side; mating in n moves
// 100000 + n, being mated in n moves -100000 - n.
int32_t protocolScore(int32_t score);
// "ply score time nodes pv" (time in centiseconds, the line in coordinates), without the line
// end; answers its length. `pv` is 0-terminated.
int formatThinkingLine(char* buffer, int capacity, int32_t depth, int32_t score, int32_t elapsedMs,
                       uint64_t nodes, const Move* pv);
// A new search: nothing of it shown yet.
void beginSearchDisplay();
// The search's progress hook: shows the report when "post" is on or the engine analyses.
void showSearchProgress(const SearchProgress& progress);
// Before the move line: the search's final result, when the last line shown differs from it
// (a new best move in the interrupted iteration, or no line yet).
void showFinalResult();
// "." while analysing: "stat01: time nodes ply moves-left moves-total move".
void showSearchStatus();
