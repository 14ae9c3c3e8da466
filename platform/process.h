// The process: its command line, environment, own path and end.
#pragma once
#include <cstddef>

// Rebuilds a command-line text from argv: arguments joined by blanks, an argument that holds
// a blank put between double quotes. Writes at most capacity - 1 bytes and a terminating zero.
void commandLineText(int argc, char** argv, char* buffer, size_t capacity);
// Value of an environment variable copied into buffer (capacity includes the zero); answers
// false when the variable is missing or does not fit, leaving the buffer untouched.
bool environmentValue(const char* name, char* buffer, size_t capacity);
int onlineProcessorCount();
// Directory of the running program, with a trailing "/".
const char* executableDirectory();
[[noreturn]] void exitProcess(int code);
