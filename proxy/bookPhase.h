// The book phase: Pagewick reads the interface's lines itself, follows the game on its own
// board, keeps the engine in force mode with every move, and answers from the book.
#pragma once
#include <cstdint>
#include <cstdio>

#include "proxy/proxyBoard.h"
#include "proxy/proxyBook.h"

constexpr int BookGameCapacity = 1024;

struct ProxyGame {
    uint16_t bookGame[BookGameCapacity];  // the game's moves as book move words
    char promotion[BookGameCapacity];     // each move's promotion piece ("q", "n", ...), 0 for none
    int bookPly;
    int forceFlag;
    ProxyBoard board;
    int usermove;  // the interface accepted the engine's "usermove=1": moves go with that word
};

// Where the book phase sends its text: the engine, the interface, and its book and log.
struct BookPhasePorts {
    void (*toEngine)(void* context, const char* text);
    void (*toInterface)(void* context, const char* text);
    void* context;
    ProxyBook* book;
    std::FILE* log;  // null without "-log"
};

enum class LineOutcome { Next, EndRun, EngineTakesOver };

// Starts a game from the start position; what was agreed with the interface stays.
void newProxyGame(ProxyGame* game);
// Handles one whole line of the interface, line feed included.
LineOutcome handleBookLine(ProxyGame* game, const char* line, const BookPhasePorts& ports);
