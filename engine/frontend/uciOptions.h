// The engine's UCI options: their announcement after "uci" and "setoption".
#pragma once

constexpr int BookPathBytes = 4096;

struct UciOptions {
    bool ponder;                   // the interface lets the engine ponder: its time rules count on it
    bool ownBook;                  // play from the book while the game is in it
    char bookFile[BookPathBytes];  // the book's path
};

extern UciOptions uciOptions;

// Defaults: no pondering, the book on, at the path the build reads it from.
void resetUciOptions();
// One "option name ..." line per option.
void printUciOptions();
// The words after "setoption": "name <id> [value <x>]". Names are compared without regard to
// case. An unknown name, a value of the wrong kind or out of range is answered with
// "info string" and the reason, and nothing changes.
void setUciOption(const char* text);
