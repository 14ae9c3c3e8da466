// libFuzzer target: any bytes as the interface's input to the book phase, line by line, with a
// small book behind it; each line also goes straight through the notation on a scratch board,
// through the relay's line collector and through the engine-path readers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/bookFormat.h"
#include "platform/commandSplit.h"
#include "proxy/bookPhase.h"
#include "proxy/engineLocation.h"
#include "proxy/lineReader.h"
#include "proxy/moveText.h"

namespace {

uint16_t field(const char* move) {
    return uint16_t((move[0] - 'a') + 8 * (move[1] - '1') + 64 * ((move[2] - 'a') + 8 * (move[3] - '1')));
}

// Root: e2e4 and d2d4 (and an unreachable promotion); after e2e4: e7e5, c7c5 and an avoided
// move; after e2e4 e7e5: g1f3 with a link past the file's end.
ProxyBook* fuzzBook() {
    static ProxyBook book{};
    static bool made = false;
    if (made) return &book;
    made = true;
    const BookEntry records[] = {
        makeBookEntry(field("e2e4"), 10, false, 4, 3),
        makeBookEntry(field("d2d4"), 5, false, 0, 0),
        makeBookEntry(field("e7e8"), 1, false, 0, 0),
        makeBookEntry(field("e7e5"), 3, false, 7, 1),
        makeBookEntry(field("c7c5"), 0, false, 0, 0),
        makeBookEntry(field("a7a5"), 9, true, 0, 0),
        makeBookEntry(field("g1f3"), 2, false, 90, 5),
    };
    unsigned char bytes[8 * 8] = {BookFormatTag, 3};
    for (int i = 0; i < 7; ++i) encodeBookEntry(records[i], bytes + 8 * (i + 1));
    char path[] = "/tmp/pagewick-fuzz-book-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return &book;
    std::FILE* file = fdopen(fd, "wb");
    std::fwrite(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    openProxyBook(&book, path);
    std::remove(path);  // the open stream keeps it
    return &book;
}

// Every text handed on must be a terminated string no longer than the line it came from, or
// one of the phase's own messages.
constexpr size_t OwnMessageLimit = 96;
size_t lineLength = 0;
void sink(void*, const char* text) {
    if (std::strlen(text) > lineLength + OwnMessageLimit) std::abort();
}

void checkBoard(const ProxyBoard& board) {
    for (const auto& row : board.rows) {
        if (row[8] != '\n' || row[9] != 0) std::abort();
        for (int file = 0; file < 8; ++file) {
            if (!std::strchr(" PNBRQKpnbrqk", row[file]) || row[file] == 0) std::abort();
        }
    }
    if (board.sideToMove > 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ProxyGame game;
    newProxyGame(&game);
    BookPhasePorts ports{sink, sink, nullptr, fuzzBook(), nullptr};
    LineCollector collector{};
    size_t at = 0;
    while (at < size) {
        // Lines of any length arrive whole.
        static char line[1 << 20];
        size_t length = 0;
        while (at < size && length < sizeof line - 1) {
            char byte = char(data[at++]);
            line[length++] = byte;
            collectByte(&collector, byte);
            if (byte == '\n') break;
        }
        line[length] = 0;
        lineLength = length;

        ProxyBoard scratch = game.board;
        ProxyBoard before = scratch;
        ProxyMove move = applyMoveText(&scratch, line);
        if (move == NoProxyMove && std::memcmp(&scratch, &before, sizeof scratch) != 0) std::abort();
        if (move != NoProxyMove && scratch.sideToMove == before.sideToMove) std::abort();
        checkBoard(scratch);

        LineOutcome outcome = handleBookLine(&game, line, ports);
        checkBoard(game.board);
        if (game.bookPly < 0 || game.bookPly > BookGameCapacity) std::abort();
        if (outcome == LineOutcome::EndRun) break;
        if (outcome == LineOutcome::EngineTakesOver) newProxyGame(&game);

        char host[64];
        int port;
        if (isRemotePath(line)) parseRemoteAddress(line, host, sizeof host, &port);
        char* argv[8];
        splitArguments(line, argv, 8);
    }
    return 0;
}
