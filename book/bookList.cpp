// Listing the book's weighted moves for a position.
#include "book/bookList.h"

#include <cstdio>

#include "book/bookFile.h"
#include "book/bookProbe.h"

// Opens the book, walks it along the game's moves converted to book form, copies the weighted
// records of the reached node and sorts them in place.
int listBookMoves(const Move* gameMoves, int gamePly, const char* path, BookOffer* offers, int capacity) {
    // This limit also keeps the conversion loop inside the BookPlyLimit entries of line.
    if (gamePly >= BookPlyLimit) return 0;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;
    int rootCount = 0;
    int count = 0;
    if (readBookHeader(file, rootCount) && rootCount > 0) {
        uint16_t line[BookPlyLimit];
        for (int ply = 0; ply < gamePly; ++ply) line[ply] = bookMoveOf(gameMoves[ply]);
        BookEntry node[BookNodeCapacity];
        int records = walkBook(file, rootCount, line, gamePly, node);
        for (int i = 0; i < records && count < capacity; ++i) {
            if (bookWeight(node[i]) > 0) offers[count++] = {bookMoveField(node[i]), bookWeight(node[i])};
        }
    }
    std::fclose(file);
    // Heaviest first, equal weights in file order.
    for (int i = 1; i < count; ++i) {
        BookOffer offer = offers[i];
        int j = i;
        // Insertion into the sorted front part; the strict comparison stops at an equal weight,
        // which keeps ties in order.
        for (; j > 0 && offers[j - 1].weight < offer.weight; --j) offers[j] = offers[j - 1];
        offers[j] = offer;
    }
    return count;
}
