// The book compiler's tree of opening lines: every line from the start position adds its
// moves with the game's score, and the tree is then laid out as book records.
#pragma once
#include <cstdint>
#include <vector>

#include "book/bookFormat.h"

constexpr int BookNodeKeep = 64;       // records kept per node: what a book reader's node buffer holds
constexpr int BookRootKeep = 127;      // records kept at the root
constexpr uint32_t AvoidMinGames = 3;  // a move played this often without a point is marked avoid

// Points per game for the side that made the move.
constexpr uint32_t WinPoints = 2;
constexpr uint32_t DrawPoints = 1;     // also a game without a known result, as in opening lists
constexpr uint32_t LossPoints = 0;

struct BookTreeMove {
    uint32_t firstChild;   // index of the first move of the following node, 0 for none
    uint32_t nextSibling;  // index of the next move of this node, 0 for none
    uint32_t games;
    uint32_t points;       // from the mover's view
    uint16_t field;        // book move field: from + 64 * to
};

struct BookTree {
    std::vector<BookTreeMove> moves;  // moves[0] is unused, so that 0 can mean "none"
    uint32_t rootFirst;
};

struct BookLayout {
    std::vector<BookEntry> records;  // records[0] stands for the header and is not written
    int rootCount;
    uint64_t positions;              // nodes written, the root included
    uint32_t minimumGames;           // moves played fewer times were left out to fit the format
};

void startBookTree(BookTree& tree);

// Adds one game's line (book move fields) to the tree; points for white's and black's moves.
void addBookLine(BookTree& tree, const uint16_t* line, int length, uint32_t whitePoints, uint32_t blackPoints);

// Lays the tree out breadth first: the root at record 1, each node's records heaviest first,
// at most BookNodeKeep per node and BookRootKeep at the root. Weights are the moves' points,
// scaled down per node to fit 18 bits. Moves played fewer than `minimumGames` times are
// left out; when the layout would not fit 24-bit indexes that minimum is raised until it does.
void layOutBook(const BookTree& tree, BookLayout& layout, uint32_t minimumGames = 1);
