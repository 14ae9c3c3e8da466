// Pagewick's reading of the opening book: the same tree walk as the engine's probe, its own
// choice (every weighted move competes, avoided moves are excluded, a node without weighted
// moves still yields a random move).
#pragma once
#include <cstdint>
#include <cstdio>

struct ProxyBook {
    std::FILE* file;  // null when there is no book
    int rootCount;    // header byte 1, read as a signed byte
};

constexpr int ProxyBookPlyLimit = 128;

// Opens the book for reading for the whole run. Answers -1 on success, else the code that the
// interface is told: 0 when the file cannot be opened for reading, 1 when it is no book.
int openProxyBook(ProxyBook* book, const char* path);
void closeProxyBook(ProxyBook* book);

// A book move for the game's n moves (book move words), stored as game[n] too; 0 for none.
uint16_t proxyBookMove(ProxyBook* book, uint16_t* game, int n);

// The weighted draw: r (below the weights' sum) picks a candidate; the first one wins while r is
// at most its weight, else r loses that weight; the last candidate takes what is left.
int chooseCandidate(const uint32_t* weights, int count, uint32_t r);
