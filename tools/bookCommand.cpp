// The tool's book commands: "book FILE [MOVES...]" prints the node that a line of coordinate
// moves reaches; "book check FILE" walks the whole tree and reports links that point outside
// the file or at the header.
#include <cstdio>
#include <cstring>
#include <vector>

#include "book/bookFile.h"
#include "engine/position/coordinates.h"
#include "tools/commands.h"

namespace {

// Both commands open the file through the same header check and then part ways. The lookup reads
// one node at a time from disk, following the link of the record that matches each given move
// until the moves run out or a step fails. The check loads the records into memory and follows the
// links with an explicit stack, keeping its counters and seen marks in one state struct. In both,
// record 0 is the header and the root node starts at record 1. The exit code is 0 for success, 1
// for a problem with the book or the lookup, and 2 for bad arguments.
constexpr int ExitProblem = 1;
constexpr int ExitUsage = 2;
constexpr int ProblemsShown = 20;

// The buffer must hold five bytes: two characters for each square and the terminator, as in
// "e2e4".
void printSquares(uint16_t field, char* text) {
    writeSquareText(bookFrom(field), text);
    writeSquareText(bookTo(field), text + 2);
    text[4] = 0;
}

// Coordinate move (e2e4, e7e8q) to book form; false when it is not one.
bool parseCoordinates(const char* text, uint16_t& field) {
    size_t length = std::strlen(text);
    // The length test comes first, so strchr sees a real fifth character and cannot match its own
    // terminator.
    if (length != 4 && !(length == 5 && std::strchr("qrbnQRBN", text[4]))) return false;
    int from = squareFromText(text), to = squareFromText(text + 2);
    if (from == NoSquare || to == NoSquare) return false;
    // The promotion letter is checked but not stored, so e7e8q and e7e8 give the same field. The
    // two squares fill the low twelve bits and the bits above stay zero.
    field = uint16_t(from + 64 * to);
    return true;
}

// Opens the file and reads its header, saying what is wrong when that fails.
std::FILE* openBook(const char* path, int& rootCount) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "book: cannot open %s\n", path);
        return nullptr;
    }
    int tag = 0;
    switch (readBookHeaderFault(file, rootCount, tag)) {
    case BookHeaderFault::None:
        return file;
    case BookHeaderFault::Short:
        std::fprintf(stderr, "book: %s is too short for a book header\n", path);
        break;
    case BookHeaderFault::BadTag:
        std::fprintf(stderr, "book: %s has format tag %u, not %u\n", path, unsigned(tag), unsigned(BookFormatTag));
        break;
    }
    // Only a faulty header gets here, so the file is closed on failure; on success the caller owns
    // it and must close it.
    std::fclose(file);
    return nullptr;
}

void printNode(const BookEntry* node, int count) {
    for (int i = 0; i < count; ++i) {
        char text[5];
        uint16_t field = bookMoveField(node[i]);
        printSquares(field, text);
        std::printf("  %s  weight %u  avoid %d  children %d", text, bookWeight(node[i]), int(isAvoided(node[i])),
                    childCount(node[i]));
        // The squares take twelve bits, and a parsed move leaves the rest zero. A record with
        // anything above them is therefore flagged, since its squares alone would look playable.
        if (field >> 12) std::printf("  high bits %d (never matches a played move)", field >> 12);
        std::printf("\n");
    }
}

int showNode(const char* path, int moveCount, char** moveTexts) {
    std::vector<uint16_t> line(size_t(moveCount) + 1);
    // The moves are parsed before the file is opened, so a mistyped one answers the usage code
    // whatever state the book is in.
    for (int i = 0; i < moveCount; ++i) {
        if (!parseCoordinates(moveTexts[i], line[size_t(i)])) {
            std::fprintf(stderr, "book: '%s' is not a coordinate move such as e2e4\n", moveTexts[i]);
            return ExitUsage;
        }
    }
    int rootCount = 0;
    std::FILE* file = openBook(path, rootCount);
    if (!file) return ExitProblem;
    BookEntry node[BookNodeCapacity];
    int count = rootCount;
    int result = 0;
    // An empty book counts as a failure here because there is no node to print, whereas the check
    // command accepts a root count of 0.
    if (rootCount <= 0) {
        std::printf("empty book (root count %d)\n", rootCount);
        result = ExitProblem;
    } else if (!readBookNode(file, 1, rootCount, node)) {
        std::printf("root node (%d records) runs past the end of the file\n", rootCount);
        result = ExitProblem;
    }
    // A nonzero result ends the walk, so each failing branch only prints its message and sets the
    // result. The file is then closed at the single exit below.
    for (int ply = 0; ply < moveCount && result == 0; ++ply) {
        int found = findBookMove(node, count, line[size_t(ply)]);
        if (found < 0) {
            std::printf("%s is not in the book here\n", moveTexts[ply]);
            result = ExitProblem;
            continue;
        }
        // The read below overwrites the node, so the link is taken first.
        uint32_t child = childIndex(node[found]);
        int children = childCount(node[found]);
        if (children == 0) {
            std::printf("the book has no continuation after %s\n", moveTexts[ply]);
            result = ExitProblem;
        } else if (!readBookNode(file, child, children, node)) {
            std::printf("the node after %s (record %u, %d records) runs past the end of the file\n", moveTexts[ply],
                        child, children);
            result = ExitProblem;
        } else {
            // The count must change together with the node contents, because the next search and
            // the final listing both use it as the number of valid records.
            count = children;
        }
    }
    if (result == 0) {
        std::printf(moveCount ? "after" : "root");
        for (int i = 0; i < moveCount; ++i) std::printf(" %s", moveTexts[i]);
        std::printf(": %d records\n", count);
        printNode(node, count);
    }
    std::fclose(file);
    return result;
}

// Everything here is indexed by record number, with the header as record 0. The counters need to
// start at zero, which the value-initialisation in checkBook provides.
struct CheckState {
    std::vector<unsigned char> bytes;
    uint64_t recordCount;
    std::vector<uint8_t> nodeSeen;    // by first record
    std::vector<uint8_t> recordSeen;
    uint64_t problems;
    uint64_t nodes;
    uint64_t recordsReached;
};

void reportProblem(CheckState& state, const char* format, unsigned a, unsigned b, unsigned c) {
    // The count goes up even when nothing is printed, so the summary and exit code cover all
    // problems. A format may use fewer than three of the numbers, as printf ignores surplus
    // arguments.
    if (state.problems++ < ProblemsShown) {
        std::printf(format, a, b, c);
        std::printf("\n");
    }
}

// There is no bounds check: the index must be below recordCount, which the walk ensures by testing
// a node's whole range before pushing it.
BookEntry recordAt(const CheckState& state, uint64_t index) {
    return decodeBookEntry(state.bytes.data() + index * BookRecordBytes);
}

// Depth-first along every link from the root: a node is entered by every record that leads
// to it, so one shared by parents with different counts is checked in full, and each record
// is checked once. A link back into its own line is no fault (the readers walk only along a
// game) and ends there. An explicit stack, so a deep file cannot exhaust the call stack.
void walkWholeBook(CheckState& state, int rootCount) {
    struct Frame {
        uint32_t start;
        int count;
        int next;
    };
    std::vector<Frame> stack{{1, rootCount, 0}};
    state.nodeSeen[1] = 1;
    state.nodes = 1;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.count) {
            stack.pop_back();
            continue;
        }
        // The position advances before any child is pushed, so the parent resumes at its next
        // record once the child is popped. Nothing may use the frame reference after the push,
        // which can move the stack's storage.
        uint32_t record = frame.start + uint32_t(frame.next++);
        // This bounds the work and stops cycles, since a record's link is followed once. If one
        // parent gives node 10 two records and another gives it four, the second visit skips 10
        // and 11 and checks 12 and 13.
        if (state.recordSeen[record]) continue;
        state.recordSeen[record] = 1;
        ++state.recordsReached;
        BookEntry entry = recordAt(state, record);
        int count = childCount(entry);
        if (count == 0) continue;
        uint32_t child = childIndex(entry);
        if (child == 0) {
            reportProblem(state, "record %u: child index 0 points at the header (%u records)", record, unsigned(count), 0);
        } else if (uint64_t(child) + uint64_t(count) > state.recordCount) {
            // The record count includes the header, so a node of four records at 10 covers 10..13
            // and needs a count of at least 14. The sum is made in 64 bits so that a large index
            // cannot wrap past the test.
            reportProblem(state, "record %u: child node %u..%u runs past the end of the file", record, child,
                          child + unsigned(count) - 1);
        } else {
            // Nodes are counted by distinct first record, so one reached through several parents
            // counts once even though it is pushed each time.
            if (!state.nodeSeen[child]) ++state.nodes;
            state.nodeSeen[child] = 1;
            stack.push_back({child, count, 0});
        }
    }
}

int checkBook(const char* path) {
    int rootCount = 0;
    std::FILE* file = openBook(path, rootCount);
    if (!file) return ExitProblem;
    CheckState state{};
    // Records past the largest index are unreachable, so the check never loads more.
    const size_t maxBytes = (size_t(BookMaxRecordIndex) + 1 + BookMaxNodeRecords) * BookRecordBytes;
    // The header has already been read from this stream. Loading must restart at byte 0 so that a
    // record's index times the record size is its offset in the buffer.
    std::rewind(file);
    unsigned char chunk[1 << 16];
    size_t got = 0;
    bool trailing = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // The last chunk is cut to fit the limit. The limit is a whole number of records, so a
        // file cut there leaves no partial record to be noted as trailing bytes.
        size_t take = state.bytes.size() + got > maxBytes ? maxBytes - state.bytes.size() : got;
        state.bytes.insert(state.bytes.end(), chunk, chunk + take);
        if (take < got) break;
    }
    // A read of zero bytes means either the end or an error, and the stream can only be asked
    // which before it is closed.
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed) {
        std::fprintf(stderr, "book: cannot read %s\n", path);
        return ExitProblem;
    }
    if (state.bytes.size() % BookRecordBytes) trailing = true;
    state.recordCount = state.bytes.size() / BookRecordBytes;
    state.nodeSeen.assign(size_t(state.recordCount) + 1, 0);
    state.recordSeen.assign(size_t(state.recordCount) + 1, 0);

    if (rootCount < 0) {
        // Adding 256 shows a negative count as the unsigned byte value: -1 is printed as 255.
        reportProblem(state, "header: root count %u is not 0..127", unsigned(rootCount + 256), 0, 0);
    } else if (rootCount == 0) {
        std::printf("empty book (root count 0)\n");
    } else if (1 + uint64_t(rootCount) > state.recordCount) {
        reportProblem(state, "header: root node 1..%u runs past the end of the file (%u records)", unsigned(rootCount),
                      unsigned(state.recordCount), 0);
    } else {
        walkWholeBook(state, rootCount);
    }
    if (state.problems > ProblemsShown) std::printf("... %llu more\n", (unsigned long long)(state.problems - ProblemsShown));
    if (trailing) std::printf("note: %zu bytes after the last whole record\n", state.bytes.size() % BookRecordBytes);
    std::printf("%s: %llu records, %llu nodes reached holding %llu records, %llu problems\n", path,
                (unsigned long long)(state.recordCount ? state.recordCount - 1 : 0), (unsigned long long)state.nodes,
                (unsigned long long)state.recordsReached, (unsigned long long)state.problems);
    // Trailing bytes are only noted and do not change the exit code.
    return state.problems ? ExitProblem : 0;
}

}  // namespace

int bookCommand(int argc, char** argv) {
    // The word "check" in first place selects the subcommand, so a book file of exactly that name
    // has to be given with a path, such as ./check.
    if (argc >= 1 && std::strcmp(argv[0], "check") == 0) {
        if (argc != 2) {
            std::fprintf(stderr, "usage: book check FILE\n");
            return ExitUsage;
        }
        return checkBook(argv[1]);
    }
    if (argc < 1) {
        std::fprintf(stderr, "usage: book FILE [MOVES...] | book check FILE\n");
        return ExitUsage;
    }
    return showNode(argv[0], argc - 1, argv + 1);
}
