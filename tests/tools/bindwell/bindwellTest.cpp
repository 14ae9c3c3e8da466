// Bindwell as a program: its exit codes and messages for bad input, the summary line, the
// book it writes, and the temporary-file-and-rename rule that never harms an existing book.
#include <gtest/gtest.h>

#include "book/bookFile.h"
#include "tests/book/testBookFile.h"
#include "tests/support/systemHarness.h"
#include "tests/tools/bindwell/runProgram.h"

using namespace bookTest;
using namespace programTest;

namespace {

const std::string pgnDir = std::string(QUILLON_DATA_DIR) + "/pgn/";

// Each test works in a directory that TearDown deletes with its contents. The arguments name files
// relative to it, so "-obook.dat" and `directory / "book.dat"` must mean the same file.
class Bindwell : public testing::Test {
protected:
    void SetUp() override { directory = testDirectory(); }
    void TearDown() override { std::filesystem::remove_all(directory); }
    // The prefix is shell text placed ahead of the program, such as a ulimit command or a switch
    // to another user, so it affects that one run only.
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
        // An ASSERT macro cannot be used in a function that returns a value, so the null file is
        // reported above and left here by hand.
        if (!file) return {};
        std::vector<uint16_t> line;
        for (const char* move : moves) line.push_back(fieldOf(move));
        int rootCount = 0;
        BookEntry node[BookNodeCapacity];
        // The header must be read first because it fills in rootCount, which the walk needs. A bad
        // header gives the same empty list as a position without moves, so a test that expects an
        // empty list should also check a node that has some.
        int count = readBookHeader(file, rootCount) ? walkBook(file, rootCount, line.data(), int(line.size()), node) : 0;
        std::fclose(file);
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) {
            uint16_t field = bookMoveField(node[i]);
            // Squares count along the ranks from a1 = 0: square 12 gives 12 % 8 = 4, file e, and
            // 12 / 8 = 1, rank 2, so "e2". A promotion piece does not appear in the text.
            std::string text{char('a' + bookFrom(field) % 8), char('1' + bookFrom(field) / 8), char('a' + bookTo(field) % 8),
                             char('1' + bookTo(field) / 8)};
            // The "!" marks an avoided move, so an expected text without it also checks that the
            // move is not avoided.
            texts.push_back(text + ":" + std::to_string(bookWeight(node[i])) + (isAvoided(node[i]) ? "!" : ""));
        }
        return texts;
    }
    std::filesystem::path directory;
};

// The message need only occur somewhere in standard error. The cases share one scheme of exit
// codes: 2 for a bad command line, 1 for input that yields no book, 3 for an output that cannot be
// written.
struct BadCommand {
    const char* arguments;
    int exitCode;
    const char* message;
};

TEST_F(Bindwell, BadCommandLinesAndInputsFailWithAMessage) {
    writeText("good.pgn", "1. e4 e5 *\n");
    // A line starting with % is an escape line in PGN, so this file holds no game at all, which
    // has another message than a file whose games are all skipped.
    writeText("blank.pgn", "\n% nothing here\n");
    // Two games lost for different reasons: the first has a FEN tag, and in the second no white
    // pawn can reach e5 in one move. This gives the "2 read" with one illegal move and one set-up
    // expected below.
    writeText("useless.pgn", "[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n1. Kb1 *\n1. e5 *\n");
    std::filesystem::create_directory(directory / "folder");
    // The output name must be joined to -o, so "-o good.pgn" counts as a missing name although a
    // word follows. With --min-games=2 good.pgn leaves nothing, because its moves were played in
    // one game only.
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
        {"-10 useless.pgn", 1, "no usable games in useless.pgn (2 read, all skipped: 1 illegal move, 1 set-up or variant, "
                               "0 without moves, 0 unclosed comment or variation); Quillon.dat left as it was"},
        {"--min-games=0 good.pgn", 2, "minimum number of games must be a number from 1 to 1000000000: --min-games=0"},
        {"--min-games=3x good.pgn", 2, "minimum number of games must be a number from 1 to 1000000000: --min-games=3x"},
        {"--min-games= good.pgn", 2, "minimum number of games must be a number from 1 to 1000000000: --min-games="},
        {"--min-games=2 good.pgn", 1, "no first move was played in 2 games or more, so the book would be empty"},
        {"-10 blank.pgn", 1, "no games in blank.pgn: it holds no PGN tags or moves"},
        {"-10 -onowhere/Quillon.dat good.pgn", 3, "cannot write nowhere/Quillon.dat: No such file or directory"},
        {"-10 -ofolder good.pgn", 3, "cannot replace folder"},
    };
    for (const BadCommand& bad : cases) {
        ProgramRun result = run(bad.arguments);
        EXPECT_EQ(result.exitCode, bad.exitCode) << bad.arguments;
        EXPECT_NE(result.err.find(bad.message), std::string::npos) << bad.arguments << ": " << result.err;
        // The summary line belongs to successful runs; a failed one must keep standard output
        // empty.
        EXPECT_EQ(result.out, "") << bad.arguments;
    }
    // The cases share the directory, so one look after the loop covers them all. Cases without -o
    // would have written to this default name.
    EXPECT_FALSE(std::filesystem::exists(directory / "Quillon.dat"));
    EXPECT_EQ(fileText(directory / "good.pgn"), "1. e4 e5 *\n");
    // The case "-ofolder" names this directory as output, so any entry in it would be a leftover
    // of that attempt.
    for (auto& entry : std::filesystem::directory_iterator(directory / "folder")) ADD_FAILURE() << "left behind: " << entry.path();
}

TEST_F(Bindwell, HelpExplainsTheCommandLine) {
    ProgramRun result = run("--help");
    EXPECT_EQ(result.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so this means "begins
    // with".
    EXPECT_EQ(result.out.rfind("usage: Bindwell [-N] [-oOUTPUT] [--min-games=N] [--check-to-limit] PGNFILE\n", 0), 0u);
}

TEST_F(Bindwell, ScoresEachMoveForItsMoverAndStopsAtThePlyLimit) {
    writeText("games.pgn",
              "[Result \"1-0\"]\n1. e4 e5 2. Nf3 Nc6 1-0\n\n[Result \"0-1\"]\n1. e4 c5 2. Nf3 0-1\n\n"
              "[Result \"1/2-1/2\"]\n1. d4 d5 1/2-1/2\n");
    ProgramRun result = run("-3 -obook.dat games.pgn");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // A win adds 2 to the mover's move, a draw 1 and a loss 0. With three plies a game, the start
    // and the position after e4 hold two records each, and those after e4 e5, e4 c5 and d4 one
    // each: 5 positions, 7 records.
    EXPECT_EQ(result.out,
              "Bindwell: 3 games read, 3 used, 0 skipped (0 illegal move, 0 set-up or variant, 0 without moves, "
              "0 unclosed comment or variation); 5 positions, 7 records written to book.dat\n");
    EXPECT_EQ(nodeAfter("book.dat", {}), (std::vector<std::string>{"e2e4:2", "d2d4:1"}));
    // Black lost the e5 game and won the c5 game. The losing move stays in the book with weight 0,
    // and the heavier move comes first although its game was read later.
    EXPECT_EQ(nodeAfter("book.dat", {"e2e4"}), (std::vector<std::string>{"c7c5:2", "e7e5:0"}));
    EXPECT_EQ(nodeAfter("book.dat", {"e2e4", "e7e5"}), (std::vector<std::string>{"g1f3:2"}));
    EXPECT_EQ(nodeAfter("book.dat", {"e2e4", "e7e5", "g1f3"}), std::vector<std::string>{}) << "past the ply limit";
}

TEST_F(Bindwell, SkipsAndCountsGamesItCannotUse) {
    std::string all;
    for (const char* name : {"kasparov-deep-blue-1997.pgn", "anastasian-lewis.pgn", "utf8-bom.pgn", "uci-moves.pgn",
                             "chessbase-empty-line.pgn", "molinari-bordais-1979.pgn"}) {
        // The added line end keeps the last line of one file from running into the first tag of
        // the next.
        all += fileText(pgnDir + name) + "\n";
    }
    // Adds three games to skip: a variant, a set-up position and an illegal king move. The last
    // has no tags, so only the preceding "*" separates it from the game before.
    all += "[Variant \"Chess960\"]\n1. e4 *\n[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n1. Kb1 *\n1. e4 e5 2. Ke3 *\n";
    writeText("mixed.pgn", all);
    ProgramRun result = run("-12 mixed.pgn");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Bindwell: 15 games read, 9 used, 6 skipped (2 illegal move, 2 set-up or variant, "
                              "2 without moves, 0 unclosed comment or variation); "),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("written to Quillon.dat\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(directory / "Quillon.dat"));
}

TEST_F(Bindwell, ThePgnLayoutDoesNotChangeTheBook) {
    writeText("plain.pgn", "[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n[Result \"0-1\"]\n\n1. d4 Nf6 2. c4 e6 0-1\n");
    // The same two games with a byte order mark, CRLF line ends, comments, a variation, annotation
    // marks, long move notation and no final line end. The variation's 1...c5 must not enter the
    // book.
    writeText("dressed.pgn",
              "\xEF\xBB\xBF[Result \"1-0\"]\r\n\r\n1.e4 {open} e5 (1...c5 2.Nf3) 2.Nf3! $1 2...Nc6 3.Bb5+- a6 1-0\r\n\r\n"
              "[Result \"0-1\"]\r\n1. d2-d4 Ng8f6 ; comment\r\n2. c4 e6 0-1");
    ASSERT_EQ(run("-20 -oplain.dat plain.pgn").exitCode, 0);
    ASSERT_EQ(run("-20 -odressed.dat dressed.pgn").exitCode, 0);
    // Compares the bytes, so the order of the records and their weights must agree too.
    EXPECT_EQ(readFile(directory / "plain.dat"), readFile(directory / "dressed.dat"));
}

TEST_F(Bindwell, StoresAPromotionByItsSquares) {
    writeText("promotion.pgn", "1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nbd7 5. bxa8=Q *\n");
    // The promotion is ply 9, just inside the limit. The result "*" counts like a draw, hence the
    // weight 1 below.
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
    // The limit holds for the shell that then starts the program. Exceeding it raises SIGXFSZ,
    // which ends a process by default, so exit code 3 shows that the program survived to report
    // the failed write.
    ProgramRun limited = run("-40 games.pgn", "ulimit -f 1 && ");
    EXPECT_EQ(limited.exitCode, 3) << limited.err;
    EXPECT_NE(limited.err.find("cannot write Quillon.dat"), std::string::npos) << limited.err;
    EXPECT_EQ(readFile(directory / "Quillon.dat"), existing);
    for (auto& entry : std::filesystem::directory_iterator(directory)) {
        // The whole path is searched, so the test directory's own path must not contain ".tmp".
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
    }
    // Without the limit the same run replaces the book.
    EXPECT_EQ(run("-40 games.pgn").exitCode, 0);
    EXPECT_NE(readFile(directory / "Quillon.dat"), existing);
}

// Outputs that are not Bindwell's own regular file: refused before any input is read, and
// left exactly as they were.
TEST_F(Bindwell, RefusesAnOutputThatIsNotARegularFile) {
    namespace fs = std::filesystem;
    writeText("good.pgn", "1. e4 e5 *\n");
    // Opening a FIFO for writing normally blocks until a reader comes, so a program that simply
    // opened this output could hang instead of failing.
    ASSERT_TRUE(makeFifo((directory / "fifo").string(), 0644));
    fs::create_directory(directory / "folder");
    fs::create_symlink("fifo", directory / "link-to-fifo");
    fs::create_directory_symlink("folder", directory / "link-to-folder");
    // A link may be made before its target exists, which lets the two point at each other.
    fs::create_symlink("loop-b", directory / "loop-a");
    fs::create_symlink("loop-a", directory / "loop-b");
    const BadCommand cases[] = {
        {"-ofifo good.pgn", 3, "cannot replace fifo: it is a FIFO, not a regular file"},
        {"-ofolder good.pgn", 3, "cannot replace folder: it is a directory, not a regular file"},
        {"-olink-to-fifo good.pgn", 3, "cannot replace link-to-fifo: it is a FIFO, not a regular file"},
        {"-olink-to-folder good.pgn", 3, "cannot replace link-to-folder: it is a directory, not a regular file"},
        {"-oloop-a good.pgn", 3, "cannot write loop-a: too many levels of symbolic links"},
    };
    for (const BadCommand& bad : cases) {
        ProgramRun result = run(bad.arguments);
        EXPECT_EQ(result.exitCode, bad.exitCode) << bad.arguments;
        EXPECT_NE(result.err.find(bad.message), std::string::npos) << bad.arguments << ": " << result.err;
    }
    // symlink_status looks at the entry itself without following links, so a regular file renamed
    // over the FIFO would show here.
    EXPECT_EQ(fs::symlink_status(directory / "fifo").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(directory / "link-to-fifo"));
    EXPECT_TRUE(fs::is_empty(directory / "folder"));
    EXPECT_EQ(fs::read_symlink(directory / "loop-a"), "loop-b");
    for (auto& entry : fs::directory_iterator(directory)) {
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "left behind: " << entry.path();
    }
}

// A symbolic link stays a link and its target gets the book, new or replaced; a replaced
// book keeps its mode.
TEST_F(Bindwell, WritesThroughSymbolicLinksAndKeepsTheMode) {
    namespace fs = std::filesystem;
    writeText("good.pgn", "1. e4 e5 *\n");
    fs::create_directories(directory / "store");
    fs::create_directories(directory / "books");
    writeText("store/old.dat", "not yet a book");
    // Owner-only access differs from what a newly created file usually gets, so finding it again
    // after the run shows that the mode was carried over.
    fs::permissions(directory / "store/old.dat", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    // A relative target counts from the link's own directory, here books, and not from the
    // directory the program runs in. The next link's target does not exist yet, so that run must
    // create it.
    fs::create_symlink("../store/old.dat", directory / "books/old-link.dat");
    fs::create_symlink("../store/new.dat", directory / "books/new-link.dat");
    fs::create_symlink("old-link.dat", directory / "books/link-to-link.dat");
    ASSERT_EQ(run("-4 -obooks/old-link.dat good.pgn").exitCode, 0);
    ASSERT_EQ(run("-4 -obooks/new-link.dat good.pgn").exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(directory / "books/old-link.dat"));
    EXPECT_TRUE(fs::is_symlink(directory / "books/new-link.dat"));
    EXPECT_EQ(nodeAfter("store/old.dat", {"e2e4"}), std::vector<std::string>{"e7e5:1"});
    // Both runs had the same input and limit, so the new book must equal the replaced one byte for
    // byte.
    EXPECT_EQ(readFile(directory / "store/new.dat"), readFile(directory / "store/old.dat"));
    EXPECT_EQ(fs::status(directory / "store/old.dat").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    writeText("other.pgn", "1. d4 d5 *\n");
    // A second, different mode shows that the program keeps what it finds and does not set a fixed
    // one.
    fs::permissions(directory / "store/old.dat", fs::perms::owner_all | fs::perms::group_read, fs::perm_options::replace);
    // Two links must be followed here: link-to-link.dat to old-link.dat, then on to store/old.dat.
    // Neither may be replaced by the book.
    ASSERT_EQ(run("-4 -obooks/link-to-link.dat other.pgn").exitCode, 0);
    EXPECT_TRUE(fs::is_symlink(directory / "books/link-to-link.dat"));
    EXPECT_EQ(nodeAfter("store/old.dat", {"d2d4"}), std::vector<std::string>{"d7d5:1"});
    EXPECT_EQ(fs::status(directory / "store/old.dat").permissions(), fs::perms::owner_all | fs::perms::group_read);
}

// The book is written beside its target and renamed, so a read-only directory stops it even
// when the book itself is writable: the message must name the directory.
TEST_F(Bindwell, NamesTheReadOnlyDirectoryThatStopsTheWrite) {
    namespace fs = std::filesystem;
    writeText("good.pgn", "1. e4 e5 *\n");
    fs::create_directory(directory / "shelf");
    std::vector<unsigned char> existing = bookBytes(1, {record("d2d4", 5)});
    writeFile(directory / "shelf/Quillon.dat", existing);
    // Anyone may write the book itself, even the other user chosen below when the test runs as
    // root, so only the directory can stop the run.
    fs::permissions(directory / "shelf/Quillon.dat", fs::perms(0666), fs::perm_options::replace);
    fs::permissions(directory / "shelf", fs::perms(0555), fs::perm_options::replace);
    // Root writes anywhere: run as nobody then.
    std::string asUser = runningAsRoot() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    ProgramRun result = run("-4 -oshelf/Quillon.dat good.pgn", asUser);
    // Write permission must come back before TearDown, since without it the files in the directory
    // could not be deleted.
    fs::permissions(directory / "shelf", fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find("cannot write shelf/Quillon.dat: cannot create a file in directory shelf"), std::string::npos)
        << result.err;
    EXPECT_EQ(readFile(directory / "shelf/Quillon.dat"), existing);
}

struct BrokenInput {
    const char* fault;
    std::string pgn;
    std::string message;  // the line naming the skipped game on standard error
    const char* counts;   // the summary's counts
};

// Every way a game is lost is named with its game number, line and reason, and reading goes
// on with the next game; the good games around it still make the book.
TEST_F(Bindwell, NamesEachSkippedGameAndReadsOn) {
    const std::string good = "[Event \"good\"]\n1. c4 c5 *\n\n";
    const std::string next = "\n[Event \"next\"]\n1. d4 d5 *\n";
    // Ambiguous, unreadable and null moves have their own messages but are counted as illegal
    // moves. 3.Nd2 is ambiguous because the knights on b1 and f3 can both reach d2.
    const BrokenInput cases[] = {
        {"unclosed comment", "[Event \"x\"]\n1. e4 {a brace\nnever closed 2. Nf3 *\n" + next,
         "game 2, line 5: the comment '{' opened here is never closed", "3 games read, 2 used, 1 skipped (0 illegal move, "
                                                                        "0 set-up or variant, 0 without moves, 1 unclosed"},
        {"unclosed variation", "[Event \"x\"]\n1. e4 e5 (1... c5\n2. Nf3 *\n" + next,
         "game 2, line 5: the variation '(' opened here is never closed", "(0 illegal move, 0 set-up or variant, "
                                                                          "0 without moves, 1 unclosed"},
        {"illegal move", "[Event \"x\"]\n1. e4 e5\n2. Ke3 *\n" + next, "game 2, line 6: 2.Ke3 is not a legal move",
         "(1 illegal move,"},
        {"ambiguous move", "[Event \"x\"]\n1. d4 d5 2. Nf3 Nf6 3. Nd2 *\n" + next, "game 2, line 5: 3.Nd2 is ambiguous",
         "(1 illegal move,"},
        {"not a move", "[Event \"x\"]\n1. e4 Xq9 *\n" + next, "game 2, line 5: 1...Xq9 is not a move", "(1 illegal move,"},
        {"null move", "[Event \"x\"]\n1. e4 e5 2. -- Nc6 *\n" + next, "game 2, line 5: 2.-- is a null move",
         "(1 illegal move,"},
        {"set-up position", "[Event \"x\"]\n[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n1. Kb1 *\n" + next,
         "game 2, line 4: a game from a set-up position (FEN tag)", "1 set-up or variant"},
        {"variant", "[Event \"x\"]\n[Variant \"Chess960\"]\n1. e4 *\n" + next,
         "game 2, line 4: a game of another variant (Variant \"Chess960\")", "1 set-up or variant"},
        {"no moves", "[Event \"x\"]\n\n*\n" + next, "game 2, line 4: a game without moves", "1 without moves"},
    };
    for (const BrokenInput& broken : cases) {
        writeText("broken.pgn", good + broken.pgn);
        ProgramRun result = run("-6 -obook.dat broken.pgn");
        EXPECT_EQ(result.exitCode, 0) << broken.fault << ": " << result.err;
        // The whole text is compared, so a second message, for instance about the game after the
        // broken one, would fail the test.
        EXPECT_EQ(result.err, "Bindwell: skipped " + broken.message + "\n") << broken.fault;
        EXPECT_NE(result.out.find(broken.counts), std::string::npos) << broken.fault << ": " << result.out;
        // The broken games' own first moves, such as 1. e4, must be missing: a skipped game adds
        // nothing, not even its legal moves before the fault.
        EXPECT_EQ(nodeAfter("book.dat", {}), (std::vector<std::string>{"c2c4:1", "d2d4:1"})) << broken.fault;
    }
}

TEST_F(Bindwell, NamesTheFirstSkippedGamesAndCountsTheRest) {
    std::string pgn;
    for (int i = 0; i < 14; ++i) pgn += "[Event \"" + std::to_string(i) + "\"]\n1. e4 e5 2. Ke3 *\n";
    writeText("bad.pgn", pgn + "[Event \"good\"]\n1. d4 *\n");
    ProgramRun result = run("-6 bad.pgn");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err.rfind("Bindwell: skipped game 1, line 2: 2.Ke3 is not a legal move\n", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("Bindwell: skipped game 10, line 20: 2.Ke3 is not a legal move\n"
                              "Bindwell: ... and 4 more games skipped\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("game 11,"), std::string::npos);

    // When nothing is usable the skipped games and their counts say why.
    writeText("bad.pgn", pgn);
    result = run("-6 bad.pgn");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("no usable games in bad.pgn (14 read, all skipped: 14 illegal move,"), std::string::npos)
        << result.err;
}

TEST_F(Bindwell, LeavesOutMovesPlayedInFewerGamesThanTheMinimum) {
    writeText("games.pgn", "1. e4 e5 2. Nf3 *\n1. e4 e5 2. Bc4 *\n1. e4 c5 *\n1. d4 d5 *\n");
    ASSERT_EQ(run("-4 --min-games=2 games.pgn").exitCode, 0);
    // Here e4 was played in three games and d4 in one, so d4 goes. After e4 the same rule keeps
    // e5, with two games, and drops c5.
    EXPECT_EQ(nodeAfter("Quillon.dat", {}), (std::vector<std::string>{"e2e4:3"}));
    EXPECT_EQ(nodeAfter("Quillon.dat", {"e2e4"}), (std::vector<std::string>{"e7e5:2"}));
    // Nf3 and Bc4 were played once each after e4 e5, so this position loses both its moves.
    EXPECT_EQ(nodeAfter("Quillon.dat", {"e2e4", "e7e5"}), std::vector<std::string>{});
    ProgramRun result = run("-4 --min-games=1 games.pgn");
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(nodeAfter("Quillon.dat", {"e2e4", "e7e5"}), (std::vector<std::string>{"g1f3:1", "f1c4:1"}));
    // A minimum of 1 can drop nothing, so the summary must not mention moves left out.
    EXPECT_EQ(result.out.find("left out"), std::string::npos) << result.out;
    EXPECT_NE(run("-4 --min-games=3 games.pgn").out.find("(moves played fewer than 3 times left out)"), std::string::npos);
}

TEST_F(Bindwell, ChecksMovesOnlyUpToThePlyLimitWhenAsked) {
    // The king walk is illegal at ply 4, the bishop move at ply 2.
    writeText("games.pgn", "1. e4 e5 2. Nf3 Ke6 *\n1. d4 Bh3 2. Nf3 *\n");
    // Without the option moves past the limit are checked too, so 2...Ke6 at ply 4 spoils the
    // first game despite the limit of 3, and no usable game remains.
    ProgramRun all = run("-3 -oall.dat games.pgn");
    ASSERT_EQ(all.exitCode, 1) << all.err;
    ProgramRun limited = run("-3 --check-to-limit -olimited.dat games.pgn");
    ASSERT_EQ(limited.exitCode, 0) << limited.err;
    EXPECT_EQ(limited.err, "Bindwell: skipped game 2, line 2: 1...Bh3 is not a legal move\n");
    EXPECT_EQ(nodeAfter("limited.dat", {"e2e4", "e7e5"}), (std::vector<std::string>{"g1f3:1"}));
    // The second game fails at ply 2, inside the limit, so its legal 1. d4 must not appear either.
    EXPECT_EQ(nodeAfter("limited.dat", {}), (std::vector<std::string>{"e2e4:1"}));
    ProgramRun longer = run("-4 --check-to-limit -olimited.dat games.pgn");
    EXPECT_EQ(longer.exitCode, 1) << "ply 4 is inside a limit of 4";
}

TEST_F(Bindwell, StopsAGameLineBeforeAnUnderPromotion) {
    // The same squares, b7a8, promote to a queen in one game and to a knight in the other.
    const std::string opening = "1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nbd7 ";
    writeText("promotions.pgn", "[Result \"1-0\"]\n" + opening + "5. bxa8=Q Qa5 1-0\n\n[Result \"1-0\"]\n" + opening +
                                    "5. bxa8=N Nb6 1-0\n");
    ASSERT_EQ(run("-12 promotions.pgn").exitCode, 0);
    std::vector<const char*> line = {"e2e4", "d7d5", "e4d5", "c7c6", "d5c6", "g8f6", "c6b7", "b8d7"};
    // Both games were won by White, so counting both promotions would give 4. The weight 2 comes
    // from the queen game alone; the knight game's line ends before its promotion.
    EXPECT_EQ(nodeAfter("Quillon.dat", line), std::vector<std::string>{"b7a8:2"});
    line.push_back("b7a8");
    // Only the queen game's reply is stored, with weight 0 because Black lost. The knight game's
    // Nb6 belongs to a different position that has the same squares played before it.
    EXPECT_EQ(nodeAfter("Quillon.dat", line), std::vector<std::string>{"d8a5:0"});
}

}  // namespace
