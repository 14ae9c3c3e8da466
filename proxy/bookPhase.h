// The book phase: Pagewick reads the interface's lines itself, follows the game on its own
// board, keeps the engine in force mode with every move, and answers from the book.
#pragma once
#include <cstdint>
#include <cstdio>

#include "proxy/proxyBoard.h"
#include "proxy/proxyBook.h"

constexpr int ProxyLineCapacity = 256;   // 255 characters and the zero
constexpr int BookGameCapacity = 1024;

struct ProxyGame {
    uint16_t bookGame[BookGameCapacity];  // the game's moves as book move words
    int bookPly;
    int forceFlag;
    ProxyBoard board;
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

void newProxyGame(ProxyGame* game);
LineOutcome handleBookLine(ProxyGame* game, const char* line, const BookPhasePorts& ports);
