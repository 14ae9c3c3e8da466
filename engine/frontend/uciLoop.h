// The engine in UCI mode: entered when the first line it reads is "uci", for the rest of the run.
#pragma once

// True for the line "uci" (blanks around it allowed).
bool isUciOpening(const char* line);
// Answers the opening "uci", then reads and carries out commands until "quit" or the end of
// input. The timer thread runs; the caller stops it afterwards.
void uciLoop();
