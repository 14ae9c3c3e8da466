// Pagewick's platform services: the argument split, child programs on pipes (start failures,
// directory, the forced end of a child that ignores its closed input) and the wake pipe.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/childProcess.h"
#include "platform/commandSplit.h"
#include "platform/descriptorIo.h"
#include "tests/support/systemHarness.h"

namespace {

// Quotes group words only when they open one, so z"q keeps its quote, and an unclosed quote runs
// to the end of the text. The bytes 0x01 and 0xff part words just as blanks do, and empty text
// gives no arguments.
TEST(ChildProcess, ArgumentSplitFollowsTheEnginesQuoting) {
    const struct {
        std::string text;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a b\tc", {"a", "b", "c"}},
        {"  \"my dir/prog\" 'x y' z\"q", {"my dir/prog", "x y", "z\"q"}},
        {"\"open to the end", {"open to the end"}},
        {"a\x01\xff" "b", {"a", "b"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // The split takes a writable buffer, so it works on a copy and c.text stays whole for the
        // failure message.
        std::string text = c.text;
        char* argv[8];
        int count = splitArguments(text.data(), argv, 8);
        std::vector<std::string> got(argv, argv + count);
        EXPECT_EQ(got, c.arguments) << c.text;
        EXPECT_EQ(argv[count], nullptr);
    }
    // Nine words meet an array of four: three arguments come back, which leaves one slot for the
    // closing null.
    std::string many = "1 2 3 4 5 6 7 8 9";
    char* argv[4];
    EXPECT_EQ(splitArguments(many.data(), argv, 4), 3);
}

// The shell blocks in read until a line arrives, so its answer proves both directions of the pipes
// as well as the directory.
TEST(ChildProcess, RunsInItsDirectoryWithOutputAndErrorOnOnePipe) {
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                    const_cast<char*>("read line; echo \"$line $(pwd)\"; echo err >&2"), nullptr};
    ChildProcess child;
    ASSERT_TRUE(startChildProcess(argv, "/usr", &child));
    // Six bytes are the five letters and the newline; without the newline the shell's read would
    // go on waiting.
    ASSERT_EQ(writeOnce(child.toChild, "hello\n"), 6);
    EXPECT_EQ(readToEnd(child.fromChild), "hello /usr\nerr\n");
    // The end of the output can be seen shortly before the child can be collected, so the test
    // polls for up to 200 × 10 ms, two seconds.
    for (int i = 0; i < 200 && !childHasEnded(&child); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(childHasEnded(&child));
    // Ending a child that has already exited must still reset the record: pid to 0 and the
    // descriptor to -1.
    endChildProcess(&child, 3000);
    EXPECT_EQ(child.pid, 0);
    EXPECT_EQ(child.toChild, -1);
}

// The start call itself must report the failure, whether the path is missing, a bare name is not
// found, or the program is fine but its directory does not exist.
TEST(ChildProcess, ProgramThatCannotRunIsAFailure) {
    char* missing[] = {const_cast<char*>("/nonexistent/engine"), nullptr};
    char* inPath[] = {const_cast<char*>("no-such-program-anywhere"), nullptr};
    char* fine[] = {const_cast<char*>("true"), nullptr};
    ChildProcess child;
    EXPECT_FALSE(startChildProcess(missing, nullptr, &child));
    EXPECT_FALSE(startChildProcess(inPath, nullptr, &child));
    EXPECT_FALSE(startChildProcess(fine, "/nonexistent-directory", &child));
    EXPECT_EQ(child.pid, 0);
}

// A relative program path names a file from our directory, also when the child runs in its own.
TEST(ChildProcess, RelativeProgramPathsAreReadFromOurDirectory) {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char scratch[] = "/tmp/quillon-child-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    std::string root = scratch;
    // The current directory belongs to the whole process, so it is kept here and put back before
    // the scratch tree is removed.
    std::string previous = std::filesystem::current_path().string();
    std::filesystem::create_directories(root + "/sub");
    {
        std::FILE* file = std::fopen((root + "/sub/where.sh").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("#!/bin/sh\npwd -P\n", file);
        // Closing writes out the buffered script and gives up the write handle; Linux refuses to
        // execute a file that is still open for writing.
        std::fclose(file);
    }
    ASSERT_TRUE(setFileMode(root + "/sub/where.sh", 0755));
    std::filesystem::current_path(root);
    // Read from the child's directory, sub/where.sh would mean root/sub/sub/where.sh, which does
    // not exist, so a start that succeeds shows the path was resolved from root.
    for (const char* program : {"sub/where.sh", "./sub/where.sh", "sub/../sub/where.sh"}) {
        char* argv[] = {const_cast<char*>(program), nullptr};
        ChildProcess child;
        ASSERT_TRUE(startChildProcess(argv, "sub", &child)) << program;
        EXPECT_EQ(readToEnd(child.fromChild), std::filesystem::canonical(root + "/sub").string() + "\n") << program;
        endChildProcess(&child, 3000);
    }
    char* missing[] = {const_cast<char*>("sub/nothing"), nullptr};
    ChildProcess child;
    // Cleared first, so that ENOENT can only come from this start; the directory sub exists, which
    // leaves the program as what is missing.
    errno = 0;
    EXPECT_FALSE(startChildProcess(missing, "sub", &child));
    EXPECT_EQ(errno, ENOENT);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
}

TEST(ChildProcess, ChildIgnoringItsClosedInputIsKilledAfterTheWait) {
    // An ignored signal stays ignored across exec, so sleep inherits the deaf ear to TERM. It also
    // never reads its input, so closing the pipe does not end it.
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("trap '' TERM; exec sleep 30"), nullptr};
    ChildProcess child;
    ASSERT_TRUE(startChildProcess(argv, nullptr, &child));
    // Copied now because endChildProcess sets child.pid to 0.
    int pid = child.pid;
    auto start = std::chrono::steady_clock::now();
    endChildProcess(&child, 300);
    auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows the child got its full 300 ms; the upper one lies far below the 30
    // seconds of sleep, so the child did not end by itself.
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(10));
    EXPECT_FALSE(processExists(pid));  // gone and collected
}

TEST(ChildProcess, WakePipeStopsAByteRead) {
    RawPipe bytes;
    ASSERT_TRUE(openPipe(bytes));
    WakePipe stop;
    ASSERT_TRUE(openWakePipe(&stop));
    char byte = 0;
    ASSERT_EQ(writeOnce(bytes.writer, "x"), 1);
    EXPECT_EQ(readByteUnlessStopped(bytes.reader, stop.readFd, &byte), 1);
    EXPECT_EQ(byte, 'x');
    raiseWakePipe(&stop);
    // The only byte was taken above and the writer is still open, so without the wake pipe this
    // read would block.
    EXPECT_EQ(readByteUnlessStopped(bytes.reader, stop.readFd, &byte), -1);
    EXPECT_EQ(readByteUnlessStopped(bytes.reader, stop.readFd, &byte), -1);  // stays raised
    closeDescriptor(bytes.writer);
    // With -1 there is no stop descriptor to watch, and the closed writer shows up as 0, the end
    // of the input, distinct from the -1 of a stop.
    EXPECT_EQ(readByteUnlessStopped(bytes.reader, -1, &byte), 0);
    closeDescriptor(bytes.reader);
    closeWakePipe(&stop);
}

}  // namespace
