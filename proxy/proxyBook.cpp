// Pagewick's book lookup and move choice.
#include "proxy/proxyBook.h"

#include <time.h>

#include <cstdlib>

#include "book/bookFormat.h"

namespace {

// Reads count records of the node at the given record number; answers false on a short read.
bool readNode(std::FILE* file, uint32_t record, int count, BookEntry* node) {
    // Both the local byte buffer and the caller's node array hold BookNodeCapacity records, so a
    // larger count is refused before anything is read. Zero or negative counts are refused too, so
    // after a true answer node[0] can be used.
    if (count <= 0 || count > BookNodeCapacity) return false;
    // Record numbers count from the start of the file in record-sized steps. The header fills
    // record 0, which is why the root node is read from record 1.
    if (std::fseek(file, long(record) * BookRecordBytes, SEEK_SET) != 0) return false;
    unsigned char bytes[BookNodeCapacity * BookRecordBytes];
    if (std::fread(bytes, BookRecordBytes, size_t(count), file) != size_t(count)) return false;
    for (int i = 0; i < count; ++i) node[i] = decodeBookEntry(bytes + i * BookRecordBytes);
    return true;
}

// The system time in 100-nanosecond units since 1601, its two halves combined.
unsigned timeSeed() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t units = (uint64_t(now.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(now.tv_nsec) / 100;
    return unsigned(units >> 32) | unsigned(units);
}

}  // namespace

int openProxyBook(ProxyBook* book, const char* path) {
    *book = ProxyBook{nullptr, 0};
    // Only read: an installed book belongs to root, and every user plays from it.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;
    unsigned char header[BookRecordBytes];
    // Here the book is still the empty one set above, so after answer 1 proxyBookMove finds a null
    // file and plays nothing.
    if (std::fread(header, 1, sizeof header, file) != sizeof header || header[0] != BookFormatTag) {
        std::fclose(file);
        return 1;
    }
    book->file = file;
    // A header byte of 0xFF becomes -1 here, and proxyBookMove treats it like an empty root.
    book->rootCount = static_cast<signed char>(header[1]);
    return -1;
}

void closeProxyBook(ProxyBook* book) {
    if (book->file) std::fclose(book->file);
    *book = ProxyBook{nullptr, 0};
}

// With weights 5, 3, 2 and r from 0 to 9, r = 5 still picks index 0, r = 8 leaves 3 and picks
// index 1, and r = 9 leaves 4, then 1, and falls to index 2. The count must be at least 1, or the
// answer is -1.
int chooseCandidate(const uint32_t* weights, int count, uint32_t r) {
    for (int i = 0; i + 1 < count; ++i) {
        if (r <= weights[i]) return i;
        r -= weights[i];
    }
    return count - 1;
}

uint16_t proxyBookMove(ProxyBook* book, uint16_t* game, int n) {
    if (book->file == nullptr || book->rootCount <= 0 || n >= ProxyBookPlyLimit) return 0;
    BookEntry node[BookNodeCapacity];
    int count = book->rootCount;
    if (!readNode(book->file, 1, count, node)) return 0;
    // Each round finds the played move in the current node, then replaces the node with that
    // move's children. A move that is not listed, or a leaf, ends the book for this game.
    for (int ply = 0; ply < n; ++ply) {
        int found = -1;
        for (int i = 0; i < count && found < 0; ++i) {
            if (bookMoveField(node[i]) == game[ply]) found = i;
        }
        if (found < 0 || childCount(node[found]) == 0) return 0;
        BookEntry chosen = node[found];
        count = childCount(chosen);
        if (!readNode(book->file, childIndex(chosen), count, node)) return 0;
    }

    uint32_t weights[BookNodeCapacity];
    int candidates[BookNodeCapacity];
    int candidateCount = 0;
    uint32_t total = 0;
    for (int i = 0; i < count; ++i) {
        if (bookWeight(node[i]) == 0 || isAvoided(node[i])) continue;
        weights[candidateCount] = bookWeight(node[i]);
        // The weights are packed without the skipped records, so candidates maps a drawn position
        // back to its index in the node.
        candidates[candidateCount++] = i;
        total += bookWeight(node[i]);
    }
    int chosen;
    if (candidateCount > 0) {
        // Seeding happens only for a game's first move; later plies go on with the same random
        // sequence.
        if (n == 0) std::srand(timeSeed());
        chosen = candidates[chooseCandidate(weights, candidateCount, uint32_t(std::rand()) % total)];
    } else {
        // The count is at least 1 here, because readNode refuses an empty node. The draw runs over
        // the whole node, whatever the records' weights or avoid marks.
        chosen = std::rand() % count;
    }
    // The caller's array needs room for index n, which the limit at the top keeps below
    // ProxyBookPlyLimit.
    game[n] = bookMoveField(node[chosen]);
    return game[n];
}
