// Reading one line of the interface's input, for both protocols.
#pragma once

// Reads up to and including the next line feed into `line` (capacity bytes, the zero included),
// cutting an overlong line and dropping the rest of it, then strips trailing blanks (CR, LF,
// control bytes). Answers false, with an empty line, at end of input or on a failed read; a
// last line without a line feed is still a line.
bool readInputLine(char* line, int capacity);
