// The tool's book commands: the node a line reaches, and the whole-file check that finds
// links pointing outside the file or at the header, through every link that reaches a node.
#include <gtest/gtest.h>

#include "tests/book/testBookFile.h"
#include "tests/tools/bindwell/runProgram.h"

using namespace bookTest;
using namespace programTest;

namespace {

// Writes small book files record by record, runs the tool's book command on them as a separate
// process and compares its exit code and text. With a file and moves, the command walks from the
// root and prints the node reached; with "check" it follows the links of the whole file. Records
// are numbered from 1 because index 0 stands for the header, and a link is a first record plus a
// count. Exit code 0 means success, 1 a line or file that fails, and 2 a malformed move.
const char* const Tool = "quillon-tool-active";

class BookCommand : public testing::Test {
protected:
    void SetUp() override { directory = testDirectory(); }
    void TearDown() override { std::filesystem::remove_all(directory); }
    // The program runs inside the test directory, so the tests can pass bare file names such as
    // book.dat.
    ProgramRun tool(const std::string& arguments) { return runProgram(directory, Tool, "book " + arguments); }
    std::filesystem::path directory;
};

// e2e4 (5) -> [e7e5 (1, avoid) -> [g1f3 (4)], c7c5 (2)]; d2d4 (1) is a leaf.
std::vector<unsigned char> smallTree() {
    // The root is records 1..2. e2e4 links to 3..4, e7e5 links to 5..5 and carries the avoid mark.
    // The later counts and error messages depend on this numbering.
    return bookBytes(2, {record("e2e4", 5, 3, 2), record("d2d4", 1), record("e7e5", 1, 5, 1, true), record("c7c5", 2),
                         record("g1f3", 4)});
}

TEST_F(BookCommand, PrintsTheNodeALineReaches) {
    writeFile(directory / "book.dat", smallTree());
    ProgramRun root = tool("book.dat");
    EXPECT_EQ(root.exitCode, 0);
    EXPECT_EQ(root.out,
              "root: 2 records\n"
              "  e2e4  weight 5  avoid 0  children 2\n"
              "  d2d4  weight 1  avoid 0  children 0\n");
    // Records are printed in file order, not by weight: e7e5 with weight 1 stays ahead of c7c5
    // with weight 2.
    ProgramRun after = tool("book.dat e2e4");
    EXPECT_EQ(after.out,
              "after e2e4: 2 records\n"
              "  e7e5  weight 1  avoid 1  children 1\n"
              "  c7c5  weight 2  avoid 0  children 0\n");
}

TEST_F(BookCommand, SaysWhereALineLeavesTheBook) {
    writeFile(directory / "book.dat", smallTree());
    // Two different endings: c2c4 is missing from the node, whereas d2d4 and c7c5 are found but
    // are leaves. Both are answers, so they go to standard output with exit code 1.
    struct Case {
        const char* arguments;
        int exitCode;
        const char* text;
    } cases[] = {
        {"book.dat c2c4", 1, "c2c4 is not in the book here\n"},
        {"book.dat d2d4", 1, "the book has no continuation after d2d4\n"},
        {"book.dat e2e4 c7c5", 1, "the book has no continuation after c7c5\n"},
    };
    for (const Case& line : cases) {
        ProgramRun result = tool(line.arguments);
        EXPECT_EQ(result.exitCode, line.exitCode) << line.arguments;
        EXPECT_EQ(result.out, line.text) << line.arguments;
    }
    // The hyphen makes this unreadable as a move, which is a usage error: exit code 2 and a
    // message on standard error.
    ProgramRun badMove = tool("book.dat e2-e4");
    EXPECT_EQ(badMove.exitCode, 2);
    EXPECT_NE(badMove.err.find("'e2-e4' is not a coordinate move"), std::string::npos);
    ProgramRun missing = tool("nothing.dat");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot open nothing.dat"), std::string::npos);
}

TEST_F(BookCommand, CheckPassesASoundBook) {
    writeFile(directory / "book.dat", smallTree());
    ProgramRun result = tool("check book.dat");
    EXPECT_EQ(result.exitCode, 0);
    // The root holds 2 records, the node after e2e4 holds 2 and the one after e7e5 holds 1, so 3
    // nodes account for all 5.
    EXPECT_EQ(result.out, "book.dat: 5 records, 3 nodes reached holding 5 records, 0 problems\n");
}

struct Damage {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* report;  // a line the check must print (or write to standard error)
};

TEST_F(BookCommand, CheckReportsEveryLinkThatCannotBeFollowed) {
    std::vector<unsigned char> wrongTag = smallTree();
    // The first byte is the format tag, and the check expects 11 there.
    wrongTag[0] = 10;
    std::vector<unsigned char> cut = smallTree();
    // Dropping the last 8 bytes puts record 5 outside the file while record 3 still links to it.
    cut.resize(cut.size() - 8);
    // Ranges in the messages include both ends: index 9 with count 2 is 9..10. In the row with two
    // links to one node, record 1 reaches only record 3 and record 2 reaches 3..4. A walk that
    // skips a node because its first index was already seen would miss record 4 and its bad link.
    // The root count 0x90 is 144, which is negative as a signed byte and so outside 0..127.
    const Damage cases[] = {
        {"child past the end", bookBytes(1, {record("e2e4", 5, 9, 2)}), "record 1: child node 9..10 runs past the end of the file"},
        {"child cut by the end", cut, "record 3: child node 5..5 runs past the end of the file"},
        {"child at the header", bookBytes(1, {record("e2e4", 5, 0, 1)}), "record 1: child index 0 points at the header"},
        {"bad link reached only through the longer of two links to one node",
         bookBytes(2, {record("e2e4", 5, 3, 1), record("d2d4", 3, 3, 2), record("g8f6", 1), record("d7d5", 1, 9, 1)}),
         "record 4: child node 9..9 runs past the end of the file"},
        {"root past the end", bookBytes(3, {record("e2e4", 5)}), "header: root node 1..3 runs past the end of the file"},
        {"negative root count", bookBytes(0x90, {record("e2e4", 5)}), "header: root count 144 is not 0..127"},
        {"wrong tag", wrongTag, "has format tag 10, not 11"},
        {"too short", {11, 1, 0}, "is too short for a book header"},
    };
    for (const Damage& damage : cases) {
        // Each case overwrites the same file, so the cases stay independent within one directory.
        writeFile(directory / "book.dat", damage.bytes);
        ProgramRun result = tool("check book.dat");
        EXPECT_EQ(result.exitCode, 1) << damage.name;
        // Both streams are joined because the expected line may be on either of them.
        EXPECT_NE((result.out + result.err).find(damage.report), std::string::npos) << damage.name << ":\n" << result.out << result.err;
    }
}

TEST_F(BookCommand, CheckAcceptsSharedNodesAndCycles) {
    // Sharing is allowed and must not inflate the totals. Two links to record 3 give 2 nodes and 3
    // records, not 3 nodes and 4. When the counts differ, the longer range sets the size: 2 root
    // records plus 3..4 make 4. In the cycle, record 2 links back to record 1, so the check has to
    // stop at ranges it has already covered or it would never end.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* report;
    } cases[] = {
        {"both root moves lead to the same node", bookBytes(2, {record("e2e4", 5, 3, 1), record("d2d4", 3, 3, 1), record("g8f6", 1)}),
         "book.dat: 3 records, 2 nodes reached holding 3 records, 0 problems\n"},
        {"two links to one node with different counts",
         bookBytes(2, {record("e2e4", 5, 3, 1), record("d2d4", 3, 3, 2), record("g8f6", 1), record("d7d5", 1)}),
         "book.dat: 4 records, 2 nodes reached holding 4 records, 0 problems\n"},
        // Readers walk along a game, so a link back to the root ends with the game's moves.
        {"a link back into its own line", bookBytes(1, {record("e2e4", 5, 2, 1), record("e7e5", 5, 1, 1)}),
         "book.dat: 2 records, 2 nodes reached holding 2 records, 0 problems\n"},
    };
    for (const Case& sound : cases) {
        writeFile(directory / "book.dat", sound.bytes);
        ProgramRun result = tool("check book.dat");
        EXPECT_EQ(result.exitCode, 0) << sound.name;
        EXPECT_EQ(result.out, sound.report) << sound.name;
    }
}

}  // namespace
