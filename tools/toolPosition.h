// What the tool's commands share: the table size of those that do not search and a position
// given as FEN words on the command line.
#pragma once
#include <string>

#include "engine/position/board.h"

// The transposition table of the commands that do not search: the smallest there is.
constexpr int ToolHashsize = 1;
// The arguments joined by single blanks, so a FEN may come as one argument or as several.
std::string joinWords(int argc, char** argv);
bool isBlankText(const std::string& text);
// Why the position cannot be used, or nullptr: the tools need one king of each colour.
const char* kingFault(const Board& board);
