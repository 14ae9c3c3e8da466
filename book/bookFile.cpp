// Header, node and line reads over the book file, shared by the engine's probe and the tools.
#include "book/bookFile.h"

// Turns raw 8-byte records into BookEntry values and follows a line of book moves through them.
// The header read yields the root's record count; walkBook loads the root with it, then alternates
// a move search with a read of the found record's children, reusing one caller-supplied buffer.
// Each read seeks from the start of the file, so none depends on where an earlier one stopped.
BookHeaderFault readBookHeaderFault(std::FILE* file, int& rootCount, int& tag) {
    unsigned char header[BookRecordBytes];
    if (std::fseek(file, 0, SEEK_SET) != 0) return BookHeaderFault::Short;
    if (std::fread(header, 1, BookRecordBytes, file) != size_t(BookRecordBytes)) return BookHeaderFault::Short;
    tag = header[0];
    if (header[0] != BookFormatTag) return BookHeaderFault::BadTag;
    rootCount = int8_t(header[1]);
    return BookHeaderFault::None;
}

bool readBookHeader(std::FILE* file, int& rootCount) {
    int tag = 0;
    return readBookHeaderFault(file, rootCount, tag) == BookHeaderFault::None;
}

bool readBookNode(std::FILE* file, uint32_t first, int count, BookEntry* node) {
    // The count limit also keeps the read inside the stack buffer below.
    if (count < 1 || count > BookMaxNodeRecords || first > BookMaxRecordIndex) return false;
    unsigned char bytes[BookMaxNodeRecords * BookRecordBytes];
    if (std::fseek(file, long(first) * BookRecordBytes, SEEK_SET) != 0) return false;
    size_t wanted = size_t(count) * BookRecordBytes;
    if (std::fread(bytes, 1, wanted, file) != wanted) return false;
    for (int i = 0; i < count; ++i) node[i] = decodeBookEntry(bytes + i * BookRecordBytes);
    return true;
}

int findBookMove(const BookEntry* node, int count, uint16_t field) {
    for (int i = 0; i < count; ++i) {
        if (bookMoveField(node[i]) == field) return i;
    }
    return -1;
}

int walkBook(std::FILE* file, int rootCount, const uint16_t* moves, int moveCount, BookEntry* node) {
    if (rootCount <= 0) return 0;
    if (!readBookNode(file, 1, rootCount, node)) return 0;
    int count = rootCount;
    for (int ply = 0; ply < moveCount; ++ply) {
        int found = findBookMove(node, count, moves[ply]);
        if (found < 0) return 0;
        int children = childCount(node[found]);
        if (children == 0) return 0;
        // Index and count are taken from the found record before the call, so the read may
        // overwrite the buffer that held it.
        if (!readBookNode(file, childIndex(node[found]), children, node)) return 0;
        count = children;
    }
    return count;
}
