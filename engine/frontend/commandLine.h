// The process command line: one fixed text, split in place into at most 32 arguments that
// stay alive for the whole run (every new game replays them as commands).
#pragma once

constexpr int CommandLineBytes = 520;
constexpr int MaxArguments = 32;

extern char commandLine[CommandLineBytes];

// Splits `text` in place: blanks (signed value at most 32) separate arguments; an argument
// that opens with a double or single quote runs to the next same quote. Stores at most
// MaxArguments starts in `argv` and answers their number.
int splitCommandLine(char* text, char** argv);
