// The book phase as transcripts: what the engine and the interface get for the interface's
// lines, with a book behind.
#include <gtest/gtest.h>

#include "proxy/bookPhase.h"
#include "proxy/gameLog.h"
#include "proxyTestSupport.h"

namespace {

using proxyTest::bookBytes;
using proxyTest::record;

// Output for the engine and for the interface lands in two separate strings, so a test sees the
// order of lines within one stream but not which stream was written first.
struct Transcript {
    std::string engine;
    std::string interface;
};

// Both callbacks cast the context back to Transcript, so the context pointer in the ports has to
// be the fixture's `seen`.
void toEngine(void* context, const char* text) { static_cast<Transcript*>(context)->engine += text; }
void toInterface(void* context, const char* text) { static_cast<Transcript*>(context)->interface += text; }

constexpr const char* OutOfBook = "Pagewick is out of book moves. Redirecting to engine.\n";

// Fixture that holds one game across several feed() calls. Book and game start value-initialised,
// so a test that skips useBook runs with a zeroed book, and one that leaves `log` null runs
// without a game log.
struct BookPhase : testing::Test {
    ProxyBook book{};
    ProxyGame game{};
    Transcript seen;
    std::FILE* log = nullptr;

    // Writes the bytes as a book file and opens it. The helper returns void because ASSERT_EQ
    // leaves its function with a plain return. That return ends the helper alone, so the test body
    // would still go on after a failed open.
    void useBook(const std::vector<unsigned char>& bytes) {
        std::filesystem::path directory = proxyTest::testDirectory();
        proxyTest::writeFile(directory / "Quillon.dat", bytes);
        ASSERT_EQ(openProxyBook(&book, (directory / "Quillon.dat").c_str()), -1);
        std::filesystem::remove_all(directory);  // the open stream keeps the file
    }
    void SetUp() override { newProxyGame(&game); }
    // Runs for tests without a book too, so closeProxyBook also gets the zeroed book there.
    void TearDown() override {
        closeProxyBook(&book);
        if (log) std::fclose(log);
    }
    // Feeds the lines; answers the outcome of the last one.
    LineOutcome feed(const std::vector<const char*>& lines) {
        // The ports are built anew on each call, so a log that a test opens later is picked up by
        // its next feed().
        BookPhasePorts ports{toEngine, toInterface, &seen, &book, log};
        LineOutcome outcome = LineOutcome::Next;
        // The loop does not stop at a hand-over. An outcome from an earlier line is overwritten,
        // so a test that checks the outcome puts the deciding line last.
        for (const char* line : lines) outcome = handleBookLine(&game, line, ports);
        return outcome;
    }
};

// The engine is told "force" ahead of the opponent's move and again ahead of the book's reply. It
// follows the game without thinking about an answer of its own. Both half-moves count, hence a
// bookPly of 2.
TEST_F(BookPhase, AnswersTheOpponentsMoveFromTheBook) {
    useBook(proxyTest::lineBook({"e2e4", "e7e5", "g1f3"}));
    EXPECT_EQ(feed({"xboard\n", "new\n", "e2e4\n"}), LineOutcome::Next);
    EXPECT_EQ(seen.interface, "Pagewick book move:\nmove e7e5\n");
    EXPECT_EQ(seen.engine, "xboard\nnew\nforce\ne2e4\nforce\ne7e5\n");
    EXPECT_EQ(game.bookPly, 2);
}

TEST_F(BookPhase, GoAtTheStartPlaysWhitesBookMove) {
    useBook(proxyTest::lineBook({"d2d4", "d7d5"}));
    EXPECT_EQ(feed({"new\n", "go\n"}), LineOutcome::Next);
    EXPECT_EQ(seen.interface, "Pagewick book move:\nmove d2d4\n");
    EXPECT_EQ(seen.engine, "new\nforce\nd2d4\n");
    // Side 1 is Black: White's d2d4 has been played on the proxy's own board, not merely printed.
    EXPECT_EQ(game.board.sideToMove, 1);
}

// The opponent's move still arrives under "force", and the added "go" then makes the engine answer
// it. Without that "go" the engine would stay in force mode and the game would stall.
TEST_F(BookPhase, MoveOutOfTheBookHandsOver) {
    useBook(proxyTest::lineBook({"e2e4", "e7e5"}));
    EXPECT_EQ(feed({"new\n", "d2d4\n"}), LineOutcome::EngineTakesOver);
    EXPECT_EQ(seen.engine, "new\nforce\nd2d4\ngo\n");
    EXPECT_EQ(seen.interface, OutOfBook);
}

// No move has been played here, so the interface's own line starts the engine. It is relayed as
// typed, leading blanks included, with no "force" before it and no second "go" after it.
TEST_F(BookPhase, GoWithoutABookHandsOverWithTheGoLine) {
    EXPECT_EQ(feed({"new\n", "  go now\n"}), LineOutcome::EngineTakesOver);
    EXPECT_EQ(seen.engine, "new\n  go now\n");
    EXPECT_EQ(seen.interface, OutOfBook);
}

// These lines lead to positions or modes that the book is not used for, so each one is relayed
// unchanged and the engine takes over, even as the first line of a run.
TEST_F(BookPhase, EditAndSetboardHandOverAtOnce) {
    for (const char* line : {"setboard 8/8/8/8/8/8/8/K1k5 w - - 0 1\n", "edit\n", "variant fischerandom\n", "analyze\n"}) {
        // The fixture keeps appending, so the transcript is emptied for each line to be compared
        // alone.
        seen = Transcript{};
        EXPECT_EQ(feed({line}), LineOutcome::EngineTakesOver);
        EXPECT_EQ(seen.engine, line);
        EXPECT_EQ(seen.interface, OutOfBook);
    }
}

// The table separates two kinds of text. A line that does not look like a move is relayed byte for
// byte without an answer. A line shaped like a move that the position does not allow is answered
// with "Illegal move" and withheld from the engine.
TEST_F(BookPhase, LinesThatAreNoMovesGoToTheEngineAndMoveShapesThatAreNotAllowedAreIllegal) {
    useBook(proxyTest::lineBook({"e2e4", "e7e5"}));
    const struct {
        const char* line;
        bool passed;  // else answered "Illegal move"
    } cases[] = {
        {"st 30\n", true},       {"sd 5\n", true},         {"memory 68\n", true},   {"cores 1\n", true},
        {"accepted done\n", true}, {"rejected ping\n", true}, {"nps 500\n", true},   {"hint\n", true},
        {"bk\n", true},          {"?\n", true},            {"result 1-0 {x}\n", true}, {"draw\n", true},
        {"exit\n", true},        {".\n", true},            {"  easy\n", true},      {"option Hash=4\n", true},
        {"\n", true},
        {"e2e5\n", false},       {"Nf6\n", false},         {"O-O\n", false},        {"0-0-0\n", false},
        {"e7e8=Q\n", false},     {"...e5\n", false},       {"exd5\n", false},       {"usermove d2d5\n", false},
    };
    for (const auto& c : cases) {
        seen = Transcript{};
        EXPECT_EQ(feed({c.line}), LineOutcome::Next) << c.line;
        std::string text = c.line;
        if (c.passed) {
            EXPECT_EQ(seen.engine, text) << c.line;
            EXPECT_EQ(seen.interface, "") << c.line;
        } else {
            // The search begins before the line feed. For "usermove d2d5\n" it starts at index 12,
            // finds the blank at 8, and the move is the text from 9, "d2d5\n". For a line without
            // a blank the result goes unused.
            size_t at = text.rfind(' ', text.size() - 2);
            std::string move = text.rfind("usermove", 0) == 0 ? text.substr(at + 1) : text;
            EXPECT_EQ(seen.interface, "Illegal move: " + move) << c.line;
            EXPECT_EQ(seen.engine, "") << c.line;
        }
    }
    // No line in the table may have touched the game, refused moves included: nothing is recorded
    // and the pawn still stands on e2.
    EXPECT_EQ(game.bookPly, 0);
    EXPECT_EQ(proxyTest::squareText(game.board, "e2"), "P");
}

// "playother" would take the engine out of force mode, so a "force" follows it at once. White's
// e2e4 was entered by hand; after "playother" the program has White, so Black's e7e5 is answered
// with g1f3.
TEST_F(BookPhase, PlayotherKeepsTheEngineForcedAndTheNextMoveIsAnswered) {
    useBook(proxyTest::lineBook({"e2e4", "e7e5", "g1f3"}));
    feed({"new\n", "force\n", "e2e4\n", "playother\n"});
    // "playother" alone brings no book move; the reply waits for the opponent's next move.
    EXPECT_EQ(seen.interface, "");
    EXPECT_EQ(feed({"e7e5\n"}), LineOutcome::Next);
    EXPECT_EQ(seen.interface, "Pagewick book move:\nmove g1f3\n");
    EXPECT_EQ(seen.engine, "new\nforce\nforce\ne2e4\nplayother\nforce\nforce\ne7e5\nforce\ng1f3\n");
}

// Once the interface accepts "usermove", moves to the engine carry that word, the book's reply
// included, while the interface still gets a plain "move e7e5". The setting outlasts "new", since
// it is sent before it in both halves.
TEST_F(BookPhase, UsermoveAsAgreedWithTheInterface) {
    useBook(proxyTest::lineBook({"e2e4", "e7e5", "g1f3"}));
    feed({"accepted usermove\n", "new\n", "usermove e2e4\n"});
    EXPECT_EQ(seen.engine, "accepted usermove\nnew\nforce\nusermove e2e4\nforce\nusermove e7e5\n");
    EXPECT_EQ(seen.interface, "Pagewick book move:\nmove e7e5\n");
    seen = Transcript{};
    feed({"rejected usermove\n", "new\n", "e4\n"});
    // After the rejection the prefix is gone, and the interface's "e4" is rewritten as the
    // coordinates e2e4.
    EXPECT_EQ(seen.engine, "rejected usermove\nnew\nforce\ne2e4\nforce\ne7e5\n");
}

// Lines pass with their leading blanks, and "xboar" shows that a mere beginning of a known word is
// relayed like other text. "white" and "black" are each followed by "force" to keep the engine
// still. "quit" ends the run and is not relayed by the book phase.
TEST_F(BookPhase, TableCommandsPassOnUnchanged) {
    EXPECT_EQ(feed({"protover 2\n", " level 40 5 0\n", "time 100\n", "otim 100\n", "post\n", "hard\n", "computer\n",
                    "name x\n", "xboar\n", "ping 3\n"}),
              LineOutcome::Next);
    EXPECT_EQ(seen.engine, "protover 2\n level 40 5 0\ntime 100\notim 100\npost\nhard\ncomputer\nname x\nxboar\nping 3\n");
    EXPECT_EQ(feed({"white\n", "black\n"}), LineOutcome::Next);
    EXPECT_NE(seen.engine.find("white\nforce\nblack\nforce\n"), std::string::npos);
    EXPECT_EQ(seen.interface, "");
    EXPECT_EQ(feed({"quit\n"}), LineOutcome::EndRun);
    EXPECT_EQ(seen.engine.find("quit"), std::string::npos);
}

// The book line has eleven half-moves. Ten are entered in force mode, partly in algebraic
// notation, without a reply although the book knows one each time. "go" then looks up the position
// reached and plays the eleventh, f1e1.
TEST_F(BookPhase, ForcedMovesAreRecordedSilentlyThenGoAsksTheBook) {
    std::vector<const char*> line = {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6", "e1g1", "f8e7", "f1e1"};
    useBook(proxyTest::lineBook(line));
    feed({"new\n", "force\n", "e4\n", "e5\n", "Nf3\n", "Nc6\n", "Bb5\n", "a6\n", "Ba4\n", "Nf6\n", "O-O\n", "Be7\n"});
    EXPECT_EQ(seen.interface, "");
    EXPECT_EQ(game.bookPly, 10);
    EXPECT_EQ(feed({"go\n"}), LineOutcome::Next);
    EXPECT_EQ(seen.interface, "Pagewick book move:\nmove f1e1\n");
    // The expected tail is 6 + 5 + 6 + 5 = 22 characters long; change the number along with the
    // text.
    EXPECT_EQ(seen.engine.substr(seen.engine.size() - 22), "force\nf8e7\nforce\nf1e1\n");
    EXPECT_NE(seen.engine.find("new\nforce\nforce\ne2e4\nforce\ne7e5\nforce\ng1f3\n"), std::string::npos);
    EXPECT_NE(seen.engine.find("force\ne1g1\n"), std::string::npos);
}

// "undo" takes back one half-move and "remove" two. After e2e4 and the reply e7e5, "undo" leaves
// bookPly 1 with Black to move, and no new book reply is sent. Once e7e5 is entered again,
// "remove" brings the count from 2 to 0.
TEST_F(BookPhase, UndoAndRemoveTakeBackOnTheBoardAndReachTheEngine) {
    useBook(proxyTest::lineBook({"e2e4", "e7e5", "g1f3"}));
    feed({"new\n", "e2e4\n"});
    seen = Transcript{};
    EXPECT_EQ(feed({"undo\n"}), LineOutcome::Next);
    EXPECT_EQ(game.bookPly, 1);
    EXPECT_EQ(game.board.sideToMove, 1);
    EXPECT_EQ(proxyTest::squareText(game.board, "e7"), "p");
    EXPECT_EQ(seen.engine, "undo\n");
    feed({"force\n", "e7e5\n", "remove\n"});
    EXPECT_EQ(game.bookPly, 0);
    EXPECT_EQ(proxyTest::squareText(game.board, "e2"), "P");
    // The first "force" is the interface's own line; the second is the one put before the relayed
    // e7e5.
    EXPECT_EQ(seen.engine, "undo\nforce\nforce\ne7e5\nremove\n");
    feed({"undo\n", "remove\n"});  // an empty record stays empty
    EXPECT_EQ(game.bookPly, 0);
    EXPECT_EQ(seen.interface, "");
}

// Ten half-moves are played and "undo" drops the last, e6. The move word is the same for a
// promotion to a queen or a knight, so the piece has to be remembered separately; otherwise the
// replay would put a queen on a8.
TEST_F(BookPhase, TakeBackReplaysAnUnderPromotion) {
    feed({"new\n", "force\n"});
    for (const char* move : {"e4", "d5", "exd5", "c6", "dxc6", "Nf6", "cxb7", "Nbd7", "bxa8=N", "e6"}) feed({move});
    EXPECT_NE(seen.engine.find("force\nb7a8n\n"), std::string::npos) << seen.engine;
    feed({"undo\n"});
    EXPECT_EQ(proxyTest::squareText(game.board, "a8"), "N");
    EXPECT_EQ(proxyTest::squareText(game.board, "e7"), "p");
    EXPECT_EQ(game.bookPly, 9);
}

// A move read from the book is checked against the board before it is sent. On failure neither
// side sees it, no "force" goes out, and the interface's own "go" starts the engine.
TEST_F(BookPhase, BookMoveTheGameDoesNotAllowHandsOver) {
    useBook(bookBytes(1, {record("e2e5", 5)}));  // a damaged book: no such move
    EXPECT_EQ(feed({"new\n", "go\n"}), LineOutcome::EngineTakesOver);
    EXPECT_EQ(seen.interface, OutOfBook);
    EXPECT_EQ(seen.engine, "new\ngo\n");
    EXPECT_EQ(game.bookPly, 0);
}

// The log line is written when "new" ends a game. The first two "new" lines close games without
// moves and add nothing. The third writes the two entered moves and the two book replies as one
// line.
TEST_F(BookPhase, NewWritesTheBookGameToTheLog) {
    useBook(proxyTest::lineBook({"e2e4", "e7e5", "g1f3", "b8c6"}));
    // The file from tmpfile() is deleted when TearDown closes it.
    log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    feed({"new\n", "new\n", "e2e4\n", "g1f3\n", "new\n"});
    EXPECT_EQ(game.bookPly, 0);
    // The same stream was written before, and C requires repositioning between writing and
    // reading.
    std::rewind(log);
    char text[100] = {};
    size_t got = std::fread(text, 1, sizeof text - 1, log);
    EXPECT_EQ(std::string(text, got), "e2e4 e7e5 g1f3 b8c6 \r\n");
}

TEST(GameLog, NameFromLocalTime) {
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is printed as 03. The one-digit
    // values check that each field is padded to two digits.
    when.tm_year = 2009 - 1900, when.tm_mon = 2, when.tm_mday = 3, when.tm_hour = 14, when.tm_min = 5, when.tm_sec = 9;
    char name[64];
    gameLogName(when, name, sizeof name);
    EXPECT_STREQ(name, "pagewick-2009-03-03-14-05-09.log");
}

}  // namespace
