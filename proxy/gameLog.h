// The log of book games: one line per game, each move as from- and to-square and a blank.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>

// "pagewick-YYYY-MM-DD-hh-mm-ss.log" for the local time given.
void gameLogName(const std::tm& local, char* name, int capacity);
// Appends the game's moves (book move words) as one line, CR LF ended. Nothing without a log
// or without moves.
void writeGameLog(std::FILE* log, const uint16_t* game, int count);
