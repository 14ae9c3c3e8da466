// Reading the interface's lines, collecting relayed bytes, and the engine path text.
#include <gtest/gtest.h>

#include <thread>

#include "proxy/engineLocation.h"
#include "proxy/lineReader.h"
#include "proxyTestSupport.h"
#include "tests/support/systemHarness.h"

namespace {

// The lines readInterfaceLine gives for the bytes, and what it leaves unread in the pipe.
std::vector<std::string> readLines(const std::string& bytes, int lines, std::string* rest) {
    RawPipe ends;
    EXPECT_TRUE(openPipe(ends));
    // The writing needs its own thread: 100000 bytes can exceed what a pipe holds, and the write
    // would then block before any reading began.
    std::thread writer([&] {
        EXPECT_EQ(writeOnce(ends.writer, bytes), long(bytes.size()));
        // Closing the write end gives the reader its end of input. Without it, the last "go"
        // without a line feed and readToEnd would wait for ever.
        closeDescriptor(ends.writer);
    });
    std::vector<std::string> got;
    // The same line object serves all the calls, so its text is copied into `got` before the next
    // one, and it is released once at the end.
    InterfaceLine line{nullptr, 0, 0};
    for (int i = 0; i < lines; ++i) {
        long length = readInterfaceLine(ends.reader, -1, -1, &line);
        if (length <= 0) break;
        EXPECT_EQ(size_t(length), std::strlen(line.text));
        got.emplace_back(line.text);
    }
    releaseInterfaceLine(&line);
    // The join comes before the remainder is read, so what a case leaves over must fit in the
    // pipe; the cases here leave five bytes at most.
    writer.join();
    *rest = readToEnd(ends.reader);
    closeDescriptor(ends.reader);
    return got;
}

// Covers a last line without a line feed, empty lines, lengths of 255 and 256 on either side of a
// likely buffer size, and a line far longer than both. Line ends are kept as they came, carriage
// return included.
TEST(InterfaceLines, ReadsLineByLineWithoutReadingAhead) {
    std::string rest;
    std::string longLine(300, 'x');
    std::string hugeLine(100000, 'y');
    const struct {
        std::string bytes;
        int lines;
        std::vector<std::string> expected;
        std::string left;
    } cases[] = {
        {"new\ne2e4\n", 1, {"new\n"}, "e2e4\n"},
        {"new\r\ngo", 5, {"new\r\n", "go"}, ""},
        {longLine + "\n" + hugeLine + "\ngo\n", 2, {longLine + "\n", hugeLine + "\n"}, "go\n"},
        {std::string(255, 'x') + "\n" + std::string(256, 'z') + "\n", 5,
         {std::string(255, 'x') + "\n", std::string(256, 'z') + "\n"}, ""},
        {"\n\n", 5, {"\n", "\n"}, ""},
        {"", 5, {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readLines(c.bytes, c.lines, &rest), c.expected);
        EXPECT_EQ(rest, c.left);
    }
}

// Runs once per stop descriptor. A line that is already complete is still delivered with its
// length, 7 for "xboard\n". The unfinished line after it gives -1 when the descriptor becomes
// readable.
TEST(InterfaceLines, EitherStopDescriptorEndsTheWait) {
    for (int which = 0; which < 2; ++which) {
        RawPipe input, stop[2];
        ASSERT_TRUE(openPipe(input) && openPipe(stop[0]) && openPipe(stop[1]));
        ASSERT_EQ(writeOnce(input.writer, "xboard\nhalf a li"), 16);
        InterfaceLine line{nullptr, 0, 0};
        EXPECT_EQ(readInterfaceLine(input.reader, stop[0].reader, stop[1].reader, &line), 7);
        EXPECT_STREQ(line.text, "xboard\n");
        std::thread raise([&] {
            // The pause lets the second read start waiting first, so that it is woken from the
            // wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            writeOnce(stop[which].writer, "!");
        });
        EXPECT_EQ(readInterfaceLine(input.reader, stop[0].reader, stop[1].reader, &line), -1);
        raise.join();
        releaseInterfaceLine(&line);
        for (RawPipe* pipe : {&input, &stop[0], &stop[1]}) closeDescriptor(pipe->reader), closeDescriptor(pipe->writer);
    }
}

// A piece holds at most 1023 characters. The line of 1500 therefore comes as 1023 and then 477
// plus the line feed, and the second piece is marked as continued so that it is not taken for a
// new command. The flag is clear again for "quit".
TEST(InterfaceLines, CollectorHandsOnLinesAndPieces) {
    LineCollector collector{};
    std::vector<std::pair<std::string, bool>> handed;
    std::string bytes = "new\n" + std::string(1500, 'y') + "\nquit\n";
    for (char byte : bytes) {
        if (collectByte(&collector, byte)) handed.emplace_back(collector.text, collector.continued);
    }
    ASSERT_EQ(handed.size(), 4u);
    EXPECT_EQ(handed[0], std::make_pair(std::string("new\n"), false));
    EXPECT_EQ(handed[1], std::make_pair(std::string(1023, 'y'), false));
    EXPECT_EQ(handed[2], std::make_pair(std::string(477, 'y') + "\n", true));
    EXPECT_EQ(handed[3], std::make_pair(std::string("quit\n"), false));
    // Blanks and tabs before the word are skipped.
    EXPECT_TRUE(lineBeginsWith(" \tnew\n", "new"));
    EXPECT_FALSE(lineBeginsWith("ne\n", "new"));
}

TEST(EnginePath, RemoteAddresses) {
    const struct {
        const char* path;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"remote:192.168.0.2:4001", true, "192.168.0.2", 4001},
        {"REMOTE:192.168.0.2", true, "192.168.0.2", 514},
        {"remote:  tcp://localhost:4001 extra", true, "localhost", 4001},
        {"Remote:host:12x", true, "host", 12},
        {"remote:", false, "", 0},
        {"remote::4001", false, "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(isRemotePath(c.path));
        char host[64] = {};
        int port = 0;
        EXPECT_EQ(parseRemoteAddress(c.path, host, sizeof host, &port), c.ok) << c.path;
        // After a refusal the host and port are left unchecked, so the table's values for them do
        // not matter.
        if (!c.ok) continue;
        EXPECT_STREQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
    EXPECT_FALSE(isRemotePath("/usr/games/remote:x"));
}

// Folder names may contain blanks, so the first blank does not settle where the program ends; an
// existing file does. Quotes mark the program explicitly. A tab after the name stays in the
// arguments, while blanks and tabs at the end are dropped. When no file fits, all three texts are
// empty.
TEST(EnginePath, FindsProgramDirectoryAndArguments) {
    std::filesystem::path root = proxyTest::testDirectory();
    std::filesystem::create_directories(root / "my chess");
    proxyTest::writeFile(root / "my chess" / "quillon", std::string("x"));
    proxyTest::writeFile(root / "engine.exe", std::string("x"));
    std::string dir = root.string();
    const struct {
        std::string path;
        std::string program, arguments, directory;
    } cases[] = {
        {dir + "/my chess/quillon", dir + "/my chess/quillon", "", dir + "/my chess"},
        {dir + "/my chess/quillon hashsize=8 post", dir + "/my chess/quillon", "hashsize=8 post", dir + "/my chess"},
        {"\"" + dir + "/my chess/quillon\" hashsize=8", dir + "/my chess/quillon", "hashsize=8", dir + "/my chess"},
        {"  " + dir + "/engine.exe\tx  \t", dir + "/engine.exe", "\tx", dir},
        {dir + "/my chess", "", "", ""},   // a directory is no program
        {"fairymax-not-here 5", "", "", ""},
    };
    for (const auto& c : cases) {
        EngineProgram found;
        locateEngine(c.path.c_str(), &found);
        EXPECT_EQ(found.program, c.program) << c.path;
        EXPECT_EQ(found.arguments, c.arguments) << c.path;
        EXPECT_EQ(found.directory, c.directory) << c.path;
    }
    std::filesystem::remove_all(root);
}

}  // namespace
