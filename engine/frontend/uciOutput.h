// What the engine writes in UCI mode: the "info" lines of a search, "info string" notes and
// the "bestmove" line.
#pragma once
#include <cstdint>

#include "engine/position/types.h"

struct SearchProgress;

// The score part of an info line: "cp X" for centipawns, "mate N" for a mate in N moves
// (negative: the engine is mated).
void scoreText(int32_t score, char* buffer, int capacity);
// Permill of the table's first thousand slots written by the running game's searches.
int32_t hashFullPermill();
// "info depth D seldepth S score ... nodes N nps N time MS hashfull H pv ...".
void printInfoLine(const SearchProgress& report);
// "info string " followed by the texts.
void printInfoString(const char* text, const char* more = "");
// "bestmove MOVE" and, when `ponder` is a move, " ponder MOVE"; "bestmove 0000" for no move.
void printBestMove(Move move, Move ponder);
