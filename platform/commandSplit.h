// Splitting a command-line text into arguments, by the same rules as the engine's own split.
#pragma once

// Splits text in place: separators are bytes that read as at most 32 when taken as signed 8-bit
// numbers; an argument that starts with a double or single quote runs to the same quote (or the
// end). Stores at most capacity - 1 pointers and a null one after them; answers the count.
int splitArguments(char* text, char** argv, int capacity);
