// The engine behind Pagewick holds the interface's game: transcripts with a recording engine
// behind the program, its input read the way an xboard engine reads it and compared with the
// game that the interface played; the engine's own answer checked against that game.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

#include "pagewickSession.h"
#include "proxy/moveText.h"
#include "proxyDirectory.h"
#include "proxyTestSupport.h"

namespace {

namespace fs = std::filesystem;
using proxyTest::ProxyDirectory;
using proxyTest::Quillon;
using proxyTest::Session;

constexpr const char* OutOfBook = "Pagewick is out of book moves. Redirecting to engine.\n";

// Used with regex_match, so a line counts as a move when the whole of it fits; trailing blanks or
// a "usermove" prefix would keep it out of the game.
const std::regex CoordinateMove("[a-h][1-8][a-h][1-8][qrbn]?");
// This pattern also fits plain coordinates such as e2e4, so it must be tried after CoordinateMove.
const std::regex OtherMoveText("(O-O(-O)?|0-0(-0)?|[NBRQK]?[a-h]?[1-8]?x?[a-h][1-8](=?[NBRQnbrq])?[+#]?)");

// What an xboard engine makes of the lines it received.
struct EngineView {
    std::vector<std::string> game;          // moves since the last "new" or "setboard"
    bool forced = false;                     // left in force mode
    std::vector<std::string> otherNotation;  // moves it got in another notation than coordinates
    std::vector<std::string> lines;          // every line, line feed removed
};

// Replays the recorded lines as an engine would and keeps the resulting game, without checking
// that the moves are legal. Comparing that game with the interface's own shows whether a take-back
// or a move got lost or doubled on the way.
EngineView engineView(const std::string& received) {
    EngineView view;
    std::istringstream input(received);
    for (std::string line; std::getline(input, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        view.lines.push_back(line);
        // Without a blank, find gives npos and the whole line is the word. A line with leading
        // blanks gives an empty word and is kept in `lines` alone.
        std::string word = line.substr(0, line.find(' '));
        if (word == "new") {
            view.game.clear();
            view.forced = false;
        } else if (word == "setboard") {
            // Unlike "new", this leaves `forced` as it was: setting up a position does not end
            // force mode, and the force test below relies on it.
            view.game.clear();
        } else if (word == "force") {
            view.forced = true;
        } else if (word == "go" || word == "playother") {
            view.forced = false;
        } else if (word == "undo" || word == "remove") {
            // "undo" drops one half-move and "remove" two, stopping early when the game is empty.
            for (int i = word == "undo" ? 1 : 2; i > 0 && !view.game.empty(); --i) view.game.pop_back();
        } else if (std::regex_match(line, CoordinateMove)) {
            view.game.push_back(line);
        } else if (std::regex_match(line, OtherMoveText)) {
            view.otherNotation.push_back(line);
        }
    }
    return view;
}

// Whether the move is allowed after the game's moves (from the start position).
bool allowedAfter(const std::vector<std::string>& game, const std::string& move) {
    ProxyBoard board;
    resetBoard(&board);
    for (const std::string& played : game) {
        if (applyMoveText(&board, played.c_str()) == NoProxyMove) return false;
    }
    return applyMoveText(&board, move.c_str()) != NoProxyMove;
}

// The engine's "move" line after what was matched before.
std::string engineMove(Session& session) {
    if (!session.waitFor("move ")) return "";
    size_t start = session.seen;
    if (!session.waitFor("\n")) return "";
    std::string move = session.output.substr(start, session.seen - 1 - start);
    while (!move.empty() && static_cast<unsigned char>(move.back()) <= ' ') move.pop_back();
    return move;
}

// Pagewick with a book and a recording engine behind it, after the protocol's opening lines.
struct Transcript {
    // Declared before the session and therefore destroyed after it, so the directory object
    // outlives the session that runs in it.
    ProxyDirectory dir;
    std::string engine;
    Session session;

    // An empty move list writes no book file. The constructor uses EXPECT because ASSERT contains
    // a return that a constructor does not allow; a failed start is reported here and the test
    // goes on.
    explicit Transcript(const std::vector<const char*>& book, const std::string& program = Quillon) {
        if (!book.empty()) dir.book(proxyTest::lineBook(book));
        engine = dir.wrapper(dir.path / "engine" / "recorded.sh", program);
        EXPECT_TRUE(session.start({dir.pagewick, engine}, dir.path.string()));
        session.send("xboard\nprotover 2\n");
        // " done=1" ends the engine's feature list, so the engine is known to be running before
        // the test's own lines go out.
        EXPECT_TRUE(session.waitFor(" done=1")) << session.output;
    }
    // What the engine has received so far (the recorder has written every line that the engine
    // answered), before "quit" ends the run.
    EngineView view() { return engineView(dir.received(engine)); }
    void finish() {
        session.send("quit\n");
        EXPECT_EQ(session.waitExit(), 0) << session.output;
    }
};

// Each case ends with the engine to move, and the game it rebuilt must equal the interface's. In
// the first, e2e4 brings the book's e7e5, "remove" takes both back, and d2d4 leaves the book, so
// the engine must hold d2d4 alone. In the third, "undo" drops c5 and d6 takes its place.
TEST(EngineGame, TakeBacksCastlingWordsPromotionsAndLongLinesReachTheEngineAsTheInterfacePlayed) {
    // 4 + 300 + 1 = 305 characters. The engine must get this as plain e2e4, since the view counts
    // a line as a move when nothing surrounds it.
    const std::string padded = "e2e4" + std::string(300, ' ') + "\n";
    const struct {
        const char* name;
        std::vector<const char*> book;
        std::string lines;               // after "new" and the clock
        std::vector<std::string> game;   // the interface's game when the engine takes over
    } cases[] = {
        {"remove after a book reply", {"e2e4", "e7e5"}, "e2e4\nremove\nd2d4\n", {"d2d4"}},
        {"undo twice", {"e2e4", "e7e5"}, "e2e4\nforce\nundo\nundo\nd2d4\ngo\n", {"d2d4"}},
        {"undo of a forced move", {"d2d4"}, "force\ne4\nc5\nundo\nd6\ngo\n", {"e2e4", "d7d6"}},
        {"castling words and algebraic notation", {},
         "force\ne4\ne5\nNf3\nNc6\nBc4\nBc5\nO-O\nNf6\nd3\n0-0\ngo\n",
         {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5", "e1g1", "g8f6", "d2d3", "e8g8"}},
        {"under-promotion", {}, "force\ne4\nd5\nexd5\nc6\ndxc6\nNf6\ncxb7\nNbd7\nbxa8=N\ngo\n",
         {"e2e4", "d7d5", "e4d5", "c7c6", "d5c6", "g8f6", "c6b7", "b8d7", "b7a8n"}},
        {"a move line longer than 255 characters", {"e2e4", "e7e5"}, padded + "Nf3\n", {"e2e4", "e7e5", "g1f3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transcript transcript(c.book);
        Session& session = transcript.session;
        session.send("new\nlevel 40 0:20 0\ntime 2000\notim 2000\n" + c.lines);
        // Waiting for this message first moves the search past the book's own "move" lines, so
        // engineMove below reads the engine's answer and not a book reply.
        ASSERT_TRUE(session.waitFor(OutOfBook)) << session.output;
        std::string answer = engineMove(session);
        EngineView view = transcript.view();
        transcript.finish();
        EXPECT_EQ(view.game, c.game);
        // Words such as O-O or Nf3 must have been turned into coordinates before they reach the
        // engine.
        EXPECT_EQ(view.otherNotation, std::vector<std::string>{});
        EXPECT_TRUE(allowedAfter(c.game, answer)) << "engine answered " << answer << "\n" << session.output;
        EXPECT_EQ(session.output.find("Illegal move"), std::string::npos) << session.output;
    }
}

// "setboard" hands the game to the engine, so the earlier "force" has to have arrived by then.
// Otherwise the engine would take e2e4 as a move to answer.
TEST(EngineGame, ForceReachesTheEngineSoItNeverMovesByItself) {
    Transcript transcript({"e2e4"}, proxyTest::Fairymax);  // it answers "ping"
    Session& session = transcript.session;
    session.send("new\nlevel 40 0:20 0\ntime 300\notim 300\nforce\n"
                 "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\ne2e4\nping 31\n");
    // The engine handles its input in order, so this "pong" shows that it has read e2e4 as well.
    ASSERT_TRUE(session.waitFor("pong 31")) << session.output;
    // With "time 300", three seconds on the clock, a wrongly started engine gets a second and a
    // half in which its move could appear.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    session.pump(100);
    // The search starts behind the "pong", so earlier output cannot match.
    EXPECT_EQ(session.output.find("move ", session.seen), std::string::npos) << session.output;
    EngineView view = transcript.view();
    transcript.finish();
    EXPECT_TRUE(view.forced);
    EXPECT_EQ(view.game, std::vector<std::string>{"e2e4"});
    auto force = std::find(view.lines.begin(), view.lines.end(), "force");
    auto setboard = std::find_if(view.lines.begin(), view.lines.end(), [](const std::string& line) {
        return line.rfind("setboard", 0) == 0;
    });
    // If "force" had not arrived, its iterator would be the end of the list and the comparison
    // would fail.
    EXPECT_LT(force, setboard);
}

TEST(EngineGame, CommandsOutsideTheBookPhasesTableReachTheEngineUnchanged) {
    // 13 + 400 = 413 characters, so a relay that cut or split long lines would show.
    const std::string longOption = "option Notes=" + std::string(400, 'n');
    const std::vector<std::string> commands = {
        "st 1", "sd 4", "memory 68", "cores 1", "accepted done", "rejected usermove", "nps 0",
        "hint", "bk", "?", "draw", "computer", "  random", "egtpath syzygy /nowhere", longOption, "ping 64",
    };
    Transcript transcript({"e2e4", "e7e5"}, proxyTest::Fairymax);  // it answers "ping"
    Session& session = transcript.session;
    std::string lines = "new\n";
    for (const std::string& command : commands) lines += command + "\n";
    // The illegal e2e5 goes first. The book's reply to e2e4 afterwards shows that the refused move
    // left the game as it was.
    session.send(lines + "e2e5\ne2e4\n");
    ASSERT_TRUE(session.waitFor("Illegal move: e2e5\n")) << session.output;
    ASSERT_TRUE(session.waitFor("Pagewick book move:\nmove e7e5\n")) << session.output;
    // The book ends after e7e5, so this move brings the hand-over and an answer from the engine
    // itself.
    session.send("g1f3\n");
    ASSERT_TRUE(session.waitFor(OutOfBook)) << session.output;
    std::string answer = engineMove(session);
    EXPECT_NE(session.output.find("pong 64"), std::string::npos) << session.output;  // the engine read them all
    EngineView view = transcript.view();
    transcript.finish();
    // Every command arrived once, whole and in order; the illegal move did not arrive.
    auto at = std::find(view.lines.begin(), view.lines.end(), "new");
    for (const std::string& command : commands) {
        // Each search begins behind the previous hit, so a command that arrived too early is not
        // found. After a miss the start stays put, and the remaining commands can still be
        // checked.
        auto found = std::find(at, view.lines.end(), command);
        EXPECT_NE(found, view.lines.end()) << command;
        if (found != view.lines.end()) at = found + 1;
    }
    EXPECT_EQ(std::count(view.lines.begin(), view.lines.end(), "e2e5"), 0);
    EXPECT_EQ(view.game, (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
    EXPECT_TRUE(allowedAfter(view.game, answer)) << answer;
    size_t illegal = 0;
    // Counts the refusals in the whole output. Exactly one, for e2e5, means that none of the
    // commands was taken for a move.
    for (size_t at = session.output.find("Illegal move"); at != std::string::npos; at = session.output.find("Illegal move", at + 1))
        ++illegal;
    EXPECT_EQ(illegal, 1u) << session.output;
}

// The paths are relative to the folder Pagewick is started in. The engine itself must run in its
// own folder, also when the path contains ".." or is followed by arguments.
TEST(EngineGame, RelativeEnginePathsWithAFolderStartTheEngineInItsFolder) {
    for (const char* path : {"sub/quillon.sh", "./sub/quillon.sh", "sub/../sub/quillon.sh hashsize=2"}) {
        SCOPED_TRACE(path);
        ProxyDirectory dir;
        dir.wrapper(dir.path / "sub" / "quillon.sh", Quillon);
        Session session;
        ASSERT_TRUE(session.start({dir.pagewick, path}, dir.path.string()));
        session.send("xboard\nprotover 2\n");
        ASSERT_TRUE(session.waitFor(" done=1")) << session.output;
        // This directory has no book, so the first move already leads to the hand-over.
        session.send("new\nlevel 40 0:20 0\ntime 2000\notim 2000\ne2e4\n");
        ASSERT_TRUE(session.waitFor(OutOfBook)) << session.output;
        EXPECT_TRUE(allowedAfter({"e2e4"}, engineMove(session))) << session.output;
        session.send("quit\n");
        EXPECT_EQ(session.waitExit(), 0) << session.output;
        // The wrapper leaves its working directory in cwd.txt; the folder is compared in resolved
        // form, without "..".
        EXPECT_EQ(proxyTest::readFile(dir.path / "sub" / "cwd.txt"), (dir.path / "sub").string() + "\n");
    }
}

// An engine may end before any line is sent or in the middle of the book phase. In both cases
// Pagewick must notice by itself, since the interface sends nothing more and keeps its end open.
TEST(EngineGame, EngineEndingInTheBookPhaseIsReportedAtOnce) {
    const struct {
        const char* name;
        std::string engine;  // the engine's script
        std::string lines;   // what the interface sends; its input stays open
    } cases[] = {
        {"at its start", "echo 'unknown option: -q'\nexit 3\n", ""},
        {"after four lines", "head -n 4 > /dev/null\n", "xboard\nprotover 2\nnew\nlevel 40 0:20 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProxyDirectory dir;
        dir.book(proxyTest::lineBook({"e2e4", "e7e5", "g1f3"}));
        std::string engine = dir.script(dir.path / "engine.sh", c.engine);
        fs::path errors = dir.path / "errors.txt";
        Session session;
        // The shell sends standard error to a file so that it can be checked apart from the
        // session's output. $0 is Pagewick, $1 the engine and $2 the file. Because of exec
        // Pagewick replaces the shell, and waitExit sees its own exit status.
        ASSERT_TRUE(session.start({"sh", "-c", "exec \"$0\" \"$1\" 2> \"$2\"", dir.pagewick, engine, errors.string()},
                                  dir.path.string()));
        session.send(c.lines);
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(session.waitFor("Error (engine ended): ", 5000)) << session.output;
        // The wait above allows five seconds but the limit is three, so a report that is merely
        // late fails here with its output at hand.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_EQ(session.waitExit(3000), 0) << session.output;  // without "quit" or the end of input
        std::string message = proxyTest::readFile(errors);
        EXPECT_NE(message.find("engine " + engine + " ended"), std::string::npos) << message;
        EXPECT_EQ(session.output.find("Pagewick book move"), std::string::npos) << session.output;
    }
}

}  // namespace
