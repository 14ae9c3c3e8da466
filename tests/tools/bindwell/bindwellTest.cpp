// Bindwell as a program: its exit codes and messages for bad input, the summary line, the
// book it writes, and the temporary-file-and-rename rule that never harms an existing book.
#include <gtest/gtest.h>

#include "book/bookFile.h"
#include "tests/book/testBookFile.h"
#include "tests/tools/bindwell/runProgram.h"

using namespace bookTest;
using namespace programTest;

namespace {

const std::string pgnDir = std::string(QUILLON_DATA_DIR) + "/pgn/";

class Bindwell : public testing::Test {
protected:
    void SetUp() override { directory = testDirectory(); }
    void TearDown() override { std::filesystem::remove_all(directory); }
    ProgramRun run(const std::string& arguments, const std::string& prefix = "") {
        return runProgram(directory, "Bindwell", arguments, prefix);
    }
    void writeText(const char* name, const std::string& text) {
        std::vector<unsigned char> bytes(text.begin(), text.end());
        writeFile(directory / name, bytes);
    }
    // The node reached by a line of coordinate moves, as "move:weight" texts.
    std::vector<std::string> nodeAfter(const char* book, std::vector<const char*> moves) {
        std::FILE* file = std::fopen((directory / book).c_str(), "rb");
        EXPECT_NE(file, nullptr);
        if (!file) return {};
        std::vector<uint16_t> line;
        for (const char* move : moves) line.push_back(fieldOf(move));
        int rootCount = 0;
        BookEntry node[BookNodeCapacity];
        int count = readBookHeader(file, rootCount) ? walkBook(file, rootCount, line.data(), int(line.size()), node) : 0;
        std::fclose(file);
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) {
            uint16_t field = bookMoveField(node[i]);
            std::string text{char('a' + bookFrom(field) % 8), char('1' + bookFrom(field) / 8), char('a' + bookTo(field) % 8),
                             char('1' + bookTo(field) / 8)};
            texts.push_back(text + ":" + std::to_string(bookWeight(node[i])) + (isAvoided(node[i]) ? "!" : ""));
        }
        return texts;
    }
    std::filesystem::path directory;
};

struct BadCommand {
    const char* arguments;
    int exitCode;
    const char* message;
};

TEST_F(Bindwell, BadCommandLinesAndInputsFailWithAMessage) {
    writeText("good.pgn", "1. e4 e5 *\n");
    writeText("useless.pgn", "[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n1. Kb1 *\n1. e5 *\n");
    std::filesystem::create_directory(directory / "folder");
    const BadCommand cases[] = {
        {"", 2, "no input PGN file given"},
        {"-x good.pgn", 2, "unknown option -x"},
        {"-0 good.pgn", 2, "ply limit must be a number from 1 to 99: -0"},
        {"-100 good.pgn", 2, "ply limit must be a number from 1 to 99: -100"},
        {"-5x good.pgn", 2, "ply limit must be a number from 1 to 99: -5x"},
        {"-o good.pgn", 2, "missing file name after -o"},
        {"good.pgn other.pgn", 2, "more than one input file: other.pgn"},
        {"-ogood.pgn good.pgn", 2, "the output file is the input file: good.pgn"},
        {"-10 missing.pgn", 1, "cannot read missing.pgn: No such file or directory"},
        {"-10 folder", 1, "cannot read folder: Is a directory"},
        {"-10 useless.pgn", 1, "no usable games in useless.pgn (2 read)"},
        {"-10 -onowhere/Quillon.dat good.pgn", 3, "cannot write nowhere/Quillon.dat: No such file or directory"},
        {"-10 -ofolder good.pgn", 3, "cannot replace folder"},
    };
    for (const BadCommand& bad : cases) {
        ProgramRun result = run(bad.arguments);
        EXPECT_EQ(result.exitCode, bad.exitCode) << bad.arguments;
        EXPECT_NE(result.err.find(bad.message), std::string::npos) << bad.arguments << ": " << result.err;
        EXPECT_EQ(result.out, "") << bad.arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(directory / "Quillon.dat"));
    EXPECT_EQ(fileText(directory / "good.pgn"), "1. e4 e5 *\n");
    for (auto& entry : std::filesystem::directory_iterator(directory / "folder")) ADD_FAILURE() << "left behind: " << entry.path();
}

TEST_F(Bindwell, HelpExplainsTheCommandLine) {
    ProgramRun result = run("--help");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.rfind("usage: Bindwell [-N] [-oOUTPUT] PGNFILE\n", 0), 0u);
}

TEST_F(Bindwell, ScoresEachMoveForItsMoverAndStopsAtThePlyLimit) {
    writeText("games.pgn",
              "[Result \"1-0\"]\n1. e4 e5 2. Nf3 Nc6 1-0\n\n[Result \"0-1\"]\n1. e4 c5 2. Nf3 0-1\n\n"
              "[Result \"1/2-1/2\"]\n1. d4 d5 1/2-1/2\n");
    ProgramRun result = run("-3 -obook.dat games.pgn");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "Bindwell: 3 games read, 3 used, 0 skipped (0 illegal move, 0 set-up or variant, 0 without moves); "
              "5 positions, 7 records written to book.dat\n");
    EXPECT_EQ(nodeAfter("book.dat", {}), (std::vector<std::string>{"e2e4:2", "d2d4:1"}));
    EXPECT_EQ(nodeAfter("book.dat", {"e2e4"}), (std::vector<std::string>{"c7c5:2", "e7e5:0"}));
    EXPECT_EQ(nodeAfter("book.dat", {"e2e4", "e7e5"}), (std::vector<std::string>{"g1f3:2"}));
    EXPECT_EQ(nodeAfter("book.dat", {"e2e4", "e7e5", "g1f3"}), std::vector<std::string>{}) << "past the ply limit";
}

TEST_F(Bindwell, SkipsAndCountsGamesItCannotUse) {
    std::string all;
    for (const char* name : {"kasparov-deep-blue-1997.pgn", "anastasian-lewis.pgn", "utf8-bom.pgn", "uci-moves.pgn",
                             "chessbase-empty-line.pgn", "molinari-bordais-1979.pgn"}) {
        all += fileText(pgnDir + name) + "\n";
    }
    all += "[Variant \"Chess960\"]\n1. e4 *\n[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n1. Kb1 *\n1. e4 e5 2. Ke3 *\n";
    writeText("mixed.pgn", all);
    ProgramRun result = run("-12 mixed.pgn");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Bindwell: 15 games read, 9 used, 6 skipped (2 illegal move, 2 set-up or variant, "
                              "2 without moves); "),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("written to Quillon.dat\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(directory / "Quillon.dat"));
}

TEST_F(Bindwell, ThePgnLayoutDoesNotChangeTheBook) {
    writeText("plain.pgn", "[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n[Result \"0-1\"]\n\n1. d4 Nf6 2. c4 e6 0-1\n");
    writeText("dressed.pgn",
              "\xEF\xBB\xBF[Result \"1-0\"]\r\n\r\n1.e4 {open} e5 (1...c5 2.Nf3) 2.Nf3! $1 2...Nc6 3.Bb5+- a6 1-0\r\n\r\n"
              "[Result \"0-1\"]\r\n1. d2-d4 Ng8f6 ; comment\r\n2. c4 e6 0-1");
    ASSERT_EQ(run("-20 -oplain.dat plain.pgn").exitCode, 0);
    ASSERT_EQ(run("-20 -odressed.dat dressed.pgn").exitCode, 0);
    EXPECT_EQ(readFile(directory / "plain.dat"), readFile(directory / "dressed.dat"));
}

TEST_F(Bindwell, StoresAPromotionByItsSquares) {
    writeText("promotion.pgn", "1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nbd7 5. bxa8=Q *\n");
    ASSERT_EQ(run("-9 promotion.pgn").exitCode, 0);
    EXPECT_EQ(nodeAfter("Quillon.dat", {"e2e4", "d7d5", "e4d5", "c7c6", "d5c6", "g8f6", "c6b7", "b8d7"}),
              std::vector<std::string>{"b7a8:1"});
}

TEST_F(Bindwell, AFailedRunLeavesTheExistingBookAsItWas) {
    std::vector<unsigned char> existing = bookBytes(1, {record("e2e4", 5)});
    writeFile(directory / "Quillon.dat", existing);
    writeText("empty.pgn", "");
    EXPECT_EQ(run("-10 missing.pgn").exitCode, 1);
    EXPECT_EQ(run("-10 empty.pgn").exitCode, 1);
    // A file-size limit of one block makes the write itself fail half-way.
    writeText("games.pgn", fileText(pgnDir + "kasparov-deep-blue-1997.pgn"));
    ProgramRun limited = run("-40 games.pgn", "ulimit -f 1 && ");
    EXPECT_EQ(limited.exitCode, 3) << limited.err;
    EXPECT_NE(limited.err.find("cannot write Quillon.dat"), std::string::npos) << limited.err;
    EXPECT_EQ(readFile(directory / "Quillon.dat"), existing);
    for (auto& entry : std::filesystem::directory_iterator(directory)) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
    }
    // Without the limit the same run replaces the book.
    EXPECT_EQ(run("-40 games.pgn").exitCode, 0);
    EXPECT_NE(readFile(directory / "Quillon.dat"), existing);
}

}  // namespace
