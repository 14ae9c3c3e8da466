// UCI sessions with the real programs over pipes, on every build: identification, bad input
// answered with "info string" and no change, every kind of "go", commands while searching,
// pondering, the book, and the xboard behaviour when "uci" is not the first line.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "tests/book/testBookFile.h"
#include "tests/support/processHarness.h"

namespace {

// Runs the engine programs as child processes and talks to them over pipes as a chess GUI would.
// UciSession starts a build, makes the uci handshake and hands out the output in pieces that end
// at a marker line, so a test sends commands and then waits for the answer that closes them. Small
// parsers pick the move or a figure from such a piece. Most suites run once for each build, and a
// wait that runs out returns marked text instead of blocking the test.
constexpr int AnswerTimeoutMs = 20000;

// One engine in UCI mode; `waitFor` hands out its output piece by piece.
struct UciSession {
    EngineProcess engine;
    std::string seen;
    // Everything in seen before this offset has been handed out. Searching from here keeps the
    // bestmove of an earlier go from answering a later wait.
    size_t consumed = 0;

    // uci has to be the first line sent, since later it no longer switches the mode. Two
    // processors are announced because an MP build runs at least two threads. Start-up text before
    // uciok is used up by this first wait.
    explicit UciSession(const std::string& build, std::vector<std::string> args = {"hashsize=1"}) {
        engine = startEngine(build, args, {{"NUMBER_OF_PROCESSORS", "2"}});
        send("uci\n");
        waitFor("uciok\n");
    }
    void send(const std::string& text) { sendText(engine, text); }
    // Everything up to and including the first line holding `marker` after what was handed
    // out before; "(timeout) ..." when it did not come.
    std::string waitFor(const std::string& marker, int timeoutMs = AnswerTimeoutMs) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            size_t at = seen.find(marker, consumed);
            // The search for the line end starts on the marker's last character, so "uciok\n"
            // finds its own newline while "readyok" runs on to the next one. If the marker has
            // arrived without its line end, the loop reads on, so a half-written move is not
            // returned.
            size_t end = at == std::string::npos ? at : seen.find('\n', at + marker.size() - 1);
            if (end != std::string::npos) {
                std::string piece = seen.substr(consumed, end + 1 - consumed);
                consumed = end + 1;
                return piece;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // The text is returned but not counted as consumed, so a later wait still sees it.
            if (left.count() <= 0) return "(timeout) " + seen.substr(consumed);
            // Reading in steps of at most 200 ms brings the loop back to the marker search and the
            // deadline; with 50 ms left the step is 50.
            std::string more = readUntil(engine, "\n", int(left.count() < 200 ? left.count() : 200));
            seen += more;
        }
    }
    // What arrived meanwhile without waiting for a marker.
    std::string pending(int waitMs) {
        // The marker is a control byte that the protocol text does not use, so the read lasts for
        // the whole wait instead of ending at a line.
        seen += readUntil(engine, "\x01", waitMs);
        std::string piece = seen.substr(consumed);
        // This counts an unfinished line as handed out too, so a bestmove that turns up here
        // cannot be found by a later waitFor.
        consumed = seen.size();
        return piece;
    }
    int quit() {
        send("quit\n");
        return waitForExit(engine);
    }
};

std::string bestMoveOf(const std::string& text) {
    std::smatch match;
    static const std::regex pattern("bestmove (\\S+)");
    // Without a match the whole text comes back behind "(none) ", which puts the engine's output
    // into the failure message. It also gives callers that look at move[1] a character that fails
    // their rank check.
    return std::regex_search(text, match, pattern) ? match[1].str() : "(none) " + text;
}

// The last "info depth" line's figure after `field`, or -1.
int64_t lastInfoFigure(const std::string& text, const std::string& field) {
    size_t at = text.rfind("info depth");
    if (at == std::string::npos) return -1;
    std::string line = text.substr(at, text.find('\n', at) - at);
    // The space in front keeps "depth" from matching inside "seldepth".
    size_t word = line.find(" " + field + " ");
    if (word == std::string::npos) return -1;
    // word points at the leading space, so the field's length plus 2 lands on the first digit: for
    // " nodes 3000" that is 5 + 2 = 7. stoll then stops at the next space.
    return std::stoll(line.substr(word + field.size() + 2));
}

std::string testName(const testing::TestParamInfo<std::string>& info) { return buildTestName(info.param); }

template <typename Case>
std::string caseName(const testing::TestParamInfo<std::tuple<std::string, Case>>& info) {
    // googletest needs a distinct name for each parameter of a suite, so the build name is joined
    // with the case name.
    return buildTestName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

// White's only legal move is a1b2 (the king takes the queen).
const std::string OneMovePosition = "position fen k7/8/8/8/8/8/1q6/K7 w - - 0 1\n";

class UciIdentity : public testing::TestWithParam<std::string> {};

TEST_P(UciIdentity, NamesTheBuildAndItsOptions) {
    const std::string& build = GetParam();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    bool mp = build.rfind("MP", 0) == 0;
    // A build name that starts with MP and contains Passive must identify itself as "Passive MP";
    // a name with neither Active nor Passive counts as Inert.
    std::string style = build.find("Active") != std::string::npos    ? "Active"
                        : build.find("Passive") != std::string::npos ? "Passive"
                                                                     : "Inert";
    EngineProcess engine = startEngine(build, {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    // All three commands go out together, and quit ends the output, so readAll gets the complete
    // answer in one piece.
    sendText(engine, "uci\nisready\nquit\n");
    std::string output = afterBanner(readAll(engine));
    EXPECT_EQ(waitForExit(engine), 0);
    std::string expectedStart = "id name Quillon 5.4a " + style + (mp ? " MP" : " SP") +
                                "\nid author the Quillon developers\noption name Hash type spin default ";
    // The comparison stops after "default ", which leaves the Hash figures open.
    EXPECT_EQ(output.substr(0, expectedStart.size()), expectedStart) << output;
    // Compared with mp, this requires the Threads line on MP builds and forbids it on SP builds.
    // Its default of 2 goes with the two processors announced at the start.
    EXPECT_EQ(output.find("option name Threads type spin default 2 min 2 max 8\n") != std::string::npos, mp)
        << output;
    for (const char* line : {"option name Ponder type check default false\n",
                             "option name OwnBook type check default true\n",
                             "option name BookFile type string default ",
                             "option name Clear Hash type button\n"}) {
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    }
    // 14 is the length of "uciok\n" plus "readyok\n", so nothing may follow or come between them.
    EXPECT_EQ(output.substr(output.size() - 14), "uciok\nreadyok\n") << output;
}

TEST_P(UciIdentity, UciAfterTheFirstLineIsNotTheSwitch) {
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    // force comes first, so the session stays in xboard mode: uci must stay without an answer, and
    // the illegal move gets the xboard reply.
    sendText(engine, "force\nuci\ne2e5\nquit\n");
    std::string output = afterBanner(readAll(engine));
    EXPECT_EQ(waitForExit(engine), 0);
    EXPECT_EQ(output, "Illegal move: e2e5\n");
}

INSTANTIATE_TEST_SUITE_P(AllBuilds, UciIdentity, testing::ValuesIn(allBuilds), testName);

// Each bad line is answered with exactly this "info string" and leaves the one-move position.
struct BadInput {
    const char* name;
    std::string line;
    // Compared as a prefix. Answers that end in a newline fix the whole line, while the one for
    // the Hash range stops at "1 to " and leaves the upper limit open.
    std::string answer;
};

// The illegal e1e3 follows two legal moves, so a position applied move by move would be caught
// halfway. In the check row only the side to move differs from the one-move position: with Black
// to move, White would have left its king on a1 attacked by the queen on b2.
const BadInput badInputs[] = {
    {"UnknownCommand", "frobnicate 3\n", "info string unknown command: frobnicate\n"},
    {"IllegalMoveInPosition", "position startpos moves e2e4 e7e5 e1e3\n",
     "info string illegal move in position: e1e3; position unchanged\n"},
    {"MoveWithoutItsPromotion", "position fen 7k/4P3/8/8/8/8/8/K7 w - - 0 1 moves e7e8\n",
     "info string illegal move in position: e7e8; position unchanged\n"},
    {"FenWithoutKings", "position fen 8/8/8/8/8/8/8/8 w - - 0 1\n",
     "info string broken FEN: each side needs exactly one king; position unchanged\n"},
    {"FenWithShortRank", "position fen k7/8/8/8/8/8/1q6/K6 w - - 0 1\n",
     "info string broken FEN: a rank of the placement does not have eight squares; position unchanged\n"},
    {"FenWithUnknownLetter", "position fen k7/8/8/8/8/8/1x6/K7 w - - 0 1\n",
     "info string broken FEN: unknown letter in the placement; position unchanged\n"},
    {"FenWithBadSide", "position fen k7/8/8/8/8/8/1q6/K7 x - - 0 1\n",
     "info string broken FEN: the side to move is neither w nor b; position unchanged\n"},
    {"FenWithOpponentInCheck", "position fen k7/8/8/8/8/8/1q6/K7 b - - 0 1\n",
     "info string broken FEN: the side that has just moved is in check; position unchanged\n"},
    {"FenWithFalseCastling", "position fen k7/8/8/8/8/8/1q6/K7 w K - 0 1\n",
     "info string broken FEN: castling rights without the king on its square; position unchanged\n"},
    {"FenWithBadEnPassant", "position fen k7/8/8/8/8/8/1q6/K7 w - e6 0 1\n",
     "info string broken FEN: the en-passant square does not follow a double step; position unchanged\n"},
    {"FenWithPawnOnLastRank", "position fen kP6/8/8/8/8/8/1q6/K7 w - - 0 1\n",
     "info string broken FEN: a pawn stands on the first or last rank; position unchanged\n"},
    {"PositionWithoutAWord", "position\n", "info string position needs startpos or fen; position unchanged\n"},
    {"PositionWithAStrangeWord", "position middlegame\n", "info string position needs startpos or fen, not middlegame\n"},
    {"UnknownOption", "setoption name Contempt value 20\n", "info string unknown option: Contempt\n"},
    {"HashOutOfRange", "setoption name Hash value 0\n", "info string Hash must be 1 to "},
    {"HashNotANumber", "setoption name Hash value lots\n", "info string Hash needs a whole number; unchanged\n"},
    {"CheckOptionNotABoolean", "setoption name Ponder value maybe\n",
     "info string Ponder needs true or false; unchanged\n"},
    {"SetoptionWithoutName", "setoption Hash 16\n", "info string setoption needs: name <id> [value <x>]\n"},
};

class UciBadInput : public testing::TestWithParam<std::string> {};

// One session per build: each bad line in turn, each followed by a search that must still see
// the one-move position.
TEST_P(UciBadInput, IsAnsweredAndChangesNothing) {
    UciSession session(GetParam());
    session.send(OneMovePosition);
    for (const BadInput& c : badInputs) {
        SCOPED_TRACE(c.name);
        // isready marks the end of the answer: commands are handled in order, so whatever the bad
        // line printed stands before readyok. A line that was silently accepted gives just readyok
        // and fails the prefix check.
        session.send(c.line + "isready\n");
        std::string answer = session.waitFor("readyok");
        EXPECT_EQ(answer.substr(0, c.answer.size()), c.answer) << answer;
        EXPECT_EQ(answer.substr(answer.size() - 8), "readyok\n") << answer;
        session.send("go depth 3\n");
        // a1b2 is the one legal move of the position set before the loop, so any other answer
        // shows that a bad line replaced the position.
        EXPECT_EQ(bestMoveOf(session.waitFor("bestmove")), "a1b2");
    }
    EXPECT_EQ(session.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllBuilds, UciBadInput, testing::ValuesIn(allBuilds), testName);

// A "go" that ends by itself, and what its last lines must show.
struct GoCase {
    const char* name;
    // The text must end with its go command, because the test sends nothing more before it waits
    // for bestmove.
    std::string input;        // after "ucinewgame"
    std::string bestMove;     // "" when any legal move will do
    int64_t lastDepth;        // the final info's depth; 0: not checked
    const char* scoreText;    // a text the final info must hold; "" for none
};

// Mate scores count moves of the side to move, not plies. In the mated case White has only a1b1,
// and the rook then mates on h1, hence mate -1. After f2f3 e7e5 g2g4 Black mates at once with
// d8h4, hence mate 1. A side without a legal move answers 0000.
const GoCase goCases[] = {
    {"DepthBoundsTheIterations", "position startpos moves e2e4\ngo depth 4\n", "", 4, ""},
    {"MateBoundsTheDepthAndFindsTheMate",
     "position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1\ngo mate 1\n", "a1a8", 0, "score mate 1 "},
    // Two first moves mate in two (Kb6 and Kc7).
    {"MateInTwo", "position fen k7/8/2K5/8/8/8/8/7R w - - 0 1\ngo mate 2\n", "", 0, "score mate 2 "},
    {"MatedSideScoresNegativeMate", "position fen 8/8/8/8/8/1k6/7r/K7 w - - 0 1\ngo depth 4\n", "a1b1",
     0, "score mate -1 "},
    {"MovesInTheGameArePlayed", "position startpos moves f2f3 e7e5 g2g4\ngo depth 3\n", "d8h4", 0,
     "score mate 1 "},
    {"PromotionIsWrittenWithItsLetter", "position fen 8/4P1k1/8/8/8/8/8/K7 w - - 0 1\ngo depth 5\n",
     "e7e8q", 0, ""},
    {"OnlyMoveUnderAClock", OneMovePosition + "go wtime 1000 btime 1000 winc 0 binc 0\n", "a1b2", 0, ""},
    {"BlackReadsItsOwnClock",
     "position startpos moves e2e4\ngo wtime 1 btime 3000 winc 0 binc 100 movestogo 5\n", "", 0, ""},
    {"UnknownGoFieldIsSkipped", "position startpos\ngo depth 2 colour blue\n", "", 2, ""},
    {"CheckmatedSideAnswersNoMove", "position fen 6k1/5ppp/8/8/8/8/5PPP/r5K1 w - - 0 1\ngo depth 3\n",
     "0000", 0, ""},
};

class UciGo : public testing::TestWithParam<std::tuple<std::string, GoCase>> {};

TEST_P(UciGo, AnswersWithTheBestMoveAfterItsInfo) {
    const auto& [build, c] = GetParam();
    UciSession session(build);
    // The book is on by default and could answer an opening position without any search, so it is
    // switched off before the info lines are judged.
    session.send("setoption name OwnBook value false\nucinewgame\n" + c.input);
    std::string output = session.waitFor("bestmove");
    // Stops here on a timeout, since the checks below would judge text that has no bestmove line.
    ASSERT_EQ(output.find("(timeout)"), std::string::npos) << output;
    std::string move = bestMoveOf(output);
    if (!std::string(c.bestMove).empty()) EXPECT_EQ(move, c.bestMove) << output;
    EXPECT_TRUE(std::regex_match(move, std::regex("[a-h][1-8][a-h][1-8][nbrq]?|0000"))) << output;
    if (c.lastDepth > 0) {
        // For a depth of 4 the last info line must say 4, and "info depth 5" may not occur
        // anywhere, so the search neither stops short nor runs on.
        EXPECT_EQ(lastInfoFigure(output, "depth"), c.lastDepth) << output;
        EXPECT_EQ(output.find("info depth " + std::to_string(c.lastDepth + 1)), std::string::npos) << output;
    }
    // A side with no legal move has no line to show, so the info checks are skipped for 0000.
    if (move != "0000") {
        // Every info line carries the whole set of figures, and the last one leads with the move.
        static const std::regex infoLine(
            "info depth \\d+ seldepth \\d+ score (cp -?\\d+|mate -?\\d+) nodes \\d+ nps \\d+ "
            "time \\d+ hashfull \\d+ pv( [a-h][1-8][a-h][1-8][nbrq]?)+");
        size_t infos = 0;
        // Starting one character further finds the next line, and the full key text passes over
        // "info string" lines.
        for (size_t at = output.find("info depth"); at != std::string::npos; at = output.find("info depth", at + 1)) {
            std::string line = output.substr(at, output.find('\n', at) - at);
            EXPECT_TRUE(std::regex_match(line, infoLine)) << line;
            ++infos;
        }
        EXPECT_GT(infos, 0u) << output;
        size_t last = output.rfind("info depth");
        EXPECT_NE(output.find(" pv " + move, last), std::string::npos) << output;
    }
    if (*c.scoreText) {
        size_t last = output.rfind("info depth");
        // The score is looked for from the last info line on, because earlier iterations may not
        // have found the mate yet. The space that ends the expected text keeps "mate 1 " from
        // matching mate 12.
        EXPECT_NE(output.find(c.scoreText, last == std::string::npos ? 0 : last), std::string::npos) << output;
    }
    EXPECT_EQ(session.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllBuilds, UciGo,
                         testing::Combine(testing::ValuesIn(allBuilds), testing::ValuesIn(goCases)),
                         caseName<GoCase>);

class UciSearchControl : public testing::TestWithParam<std::string> {};

TEST_P(UciSearchControl, NodeLimitStopsTheSearchAtTheCount) {
    for (int64_t limit : {3000, 60000}) {
        // A new process for each limit keeps the first search's hash contents out of the second.
        UciSession session(GetParam());
        // The opening is in the default book, which the builds read beside them.
        session.send("setoption name OwnBook value false\nposition startpos moves d2d4 d7d5\ngo nodes " +
                     std::to_string(limit) + "\n");
        std::string output = session.waitFor("bestmove");
        int64_t nodes = lastInfoFigure(output, "nodes");
        EXPECT_GE(nodes, limit) << output;
        // MP builds count a helper's moves when it leaves its split point: the count may lag.
        EXPECT_LT(nodes, 2 * limit + 5000) << output;
        EXPECT_EQ(session.quit(), 0);
    }
}

TEST_P(UciSearchControl, MoveTimeIsKept) {
    UciSession session(GetParam());
    // Timing starts before the commands are sent, so option and position handling are included,
    // and the upper bound is wide enough for a busy machine.
    auto start = std::chrono::steady_clock::now();
    session.send("setoption name OwnBook value false\nposition startpos\ngo movetime 400\n");
    std::string output = session.waitFor("bestmove", 10000);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(output.find("(timeout)"), std::string::npos) << output;
    EXPECT_GE(ms, 150) << output;   // stops only after the soft limit or a finished iteration past it
    EXPECT_LT(ms, 2500) << output;
    EXPECT_EQ(session.quit(), 0);
}

TEST_P(UciSearchControl, InfiniteSearchAnswersIsreadyAndWaitsForStop) {
    UciSession session(GetParam());
    session.send("position startpos\ngo infinite\n");
    // Sent while the search runs: readyok has to arrive without a stop, so input must be read
    // during the search, and no bestmove may come before it.
    session.send("isready\n");
    std::string ready = session.waitFor("readyok", 3000);
    EXPECT_EQ(ready.find("bestmove"), std::string::npos) << ready;
    EXPECT_NE(ready.find("readyok"), std::string::npos) << ready;
    // Commands that need an idle engine are refused, not obeyed, while it searches.
    session.send("position startpos moves e2e4\nsetoption name Hash value 1\n");
    // The position line was sent first, so its refusal is in the same piece, which runs up to the
    // setoption refusal.
    std::string refused = session.waitFor("setoption ignored", 3000);
    EXPECT_NE(refused.find("info string position ignored: a search is running"), std::string::npos) << refused;
    EXPECT_EQ(session.pending(700).find("bestmove"), std::string::npos);
    session.send("stop\n");
    std::string answer = session.waitFor("bestmove", 5000);
    std::string move = bestMoveOf(answer);
    // Still the start position: a white move.
    EXPECT_TRUE(move[1] == '1' || move[1] == '2') << answer;
    EXPECT_EQ(session.quit(), 0);
}

TEST_P(UciSearchControl, InfiniteSearchThatEndsByItselfStillWaitsForStop) {
    UciSession session(GetParam());
    // The depth bound lets the iterations run out without a stop. UCI allows no bestmove for an
    // infinite search before stop, so the finished result has to be held back.
    session.send(OneMovePosition + "go infinite depth 2\n");
    EXPECT_EQ(session.pending(800).find("bestmove"), std::string::npos);
    session.send("stop\n");
    EXPECT_EQ(bestMoveOf(session.waitFor("bestmove", 5000)), "a1b2");
    EXPECT_EQ(session.quit(), 0);
}

TEST_P(UciSearchControl, PonderSearchAnswersOnlyAfterPonderhitThenUnderTheClock) {
    UciSession session(GetParam());
    session.send("setoption name Ponder value true\nposition startpos moves e2e4 e7e5\n"
                 "go ponder wtime 2000 btime 2000 winc 0 binc 0\n");
    // The clock in the go command must not count yet: a move sent during these 1200 ms would come
    // before the opponent has played the expected move.
    EXPECT_EQ(session.pending(1200).find("bestmove"), std::string::npos);
    auto hit = std::chrono::steady_clock::now();
    session.send("ponderhit\n");
    std::string answer = session.waitFor("bestmove", 5000);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hit).count();
    EXPECT_EQ(answer.find("(timeout)"), std::string::npos) << answer;
    EXPECT_LT(ms, 1500);  // the clock of 2 s leaves well under a second for the move
    std::string move = bestMoveOf(answer);
    // After e2e4 e7e5 White's men stand on ranks 1 to 4 and Black's on 5 to 8, so the starting
    // rank shows which side the answer is for.
    EXPECT_TRUE(move[1] == '1' || move[1] == '2' || move[1] == '3' || move[1] == '4') << answer;
    EXPECT_EQ(session.quit(), 0);
}

TEST_P(UciSearchControl, StopWhilePonderingAnswersAtOnce) {
    UciSession session(GetParam());
    session.send("position startpos moves e2e4\ngo ponder wtime 60000 btime 60000\n");
    EXPECT_EQ(session.pending(400).find("bestmove"), std::string::npos);
    // No ponderhit is sent: stop alone must release the move, and the 3 seconds allowed are far
    // below the 60 on the clock.
    session.send("stop\n");
    std::string answer = session.waitFor("bestmove", 3000);
    EXPECT_EQ(answer.find("(timeout)"), std::string::npos) << answer;
    EXPECT_EQ(session.quit(), 0);
}

TEST_P(UciSearchControl, QuitWhileSearchingEndsTheProcess) {
    UciSession session(GetParam());
    session.send("position startpos\ngo infinite\n");
    // Gives the search time to start, so that quit arrives in the middle of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session.send("quit\n");
    // Waits on the process directly with a limit of 5 seconds, because quit has already been sent
    // and an endless search would otherwise hold up the test.
    EXPECT_EQ(waitForExit(session.engine, 5000), 0);
}

TEST_P(UciSearchControl, EndOfInputWhileSearchingEndsTheProcess) {
    UciSession session(GetParam());
    session.send("position startpos\ngo infinite\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Closing the pipe is how a GUI that has gone away looks to the engine. Neither stop nor quit
    // is sent, so end of input alone must end the search and the process with code 0.
    closeInput(session.engine);
    EXPECT_EQ(waitForExit(session.engine, 5000), 0);
}

TEST_P(UciSearchControl, LongGameInOnePositionCommand) {
    // 150 plies of knights going back and forth fit the line.
    std::string moves;
    // One round is four plies and brings back the start position with White to move, so 37 rounds
    // make 148 plies and the two pawn moves 150. The line repeats positions many times, and the
    // later moves must still be accepted.
    for (int i = 0; i < 37; ++i) moves += " g1f3 g8f6 f3g1 f6g8";
    UciSession session(GetParam());
    session.send("position startpos moves" + moves + " e2e4 e7e5\nisready\n");
    std::string answer = session.waitFor("readyok");
    // A position command that succeeds prints nothing, while a refused one answers with an info
    // string.
    EXPECT_EQ(answer.find("info string"), std::string::npos) << answer;
    session.send("go depth 2\n");
    std::string move = bestMoveOf(session.waitFor("bestmove"));
    EXPECT_TRUE(move[1] == '1' || move[1] == '2' || move[1] == '3') << move;
    EXPECT_EQ(session.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(AllBuilds, UciSearchControl, testing::ValuesIn(allBuilds), testName);

class UciBook : public testing::Test {
protected:
    void SetUp() override { directory = bookTest::testDirectory(); }
    // Runs after the test body, where both engines have been told to quit, so the book file is no
    // longer in use when its directory is removed.
    void TearDown() override { std::filesystem::remove_all(directory); }
    std::filesystem::path directory;
};

TEST_F(UciBook, PlaysFromTheBookFileUntilOwnBookIsOff) {
    using namespace bookTest;
    // e2e4 -> [e7e5 -> [g1f3]]
    std::filesystem::path book = directory / "openings.dat";
    writeFile(book, bookBytes(1, {record("e2e4", 5, 2, 1), record("e7e5", 1, 3, 1), record("g1f3", 3)}));
    // One SP and one MP build are run, both reading the same book file.
    for (const std::string& build : {std::string("SP-x64-Active--Quillon"), std::string("MP-x64-Inert---Quillon")}) {
        UciSession session(build);
        // The path is the last thing on its line, so the value runs to the line end.
        session.send("setoption name BookFile value " + book.string() + "\nposition startpos\ngo wtime 60000 btime 60000\n");
        std::string first = session.waitFor("bestmove");
        EXPECT_NE(first.find("info string book move e2e4\n"), std::string::npos) << first;
        EXPECT_EQ(bestMoveOf(first), "e2e4");
        session.send("position startpos moves e2e4 e7e5\ngo depth 3\n");
        // g1f3 is the third level of the tree, reached only if the book follows both moves of the
        // position command; the depth limit does not keep the book from answering.
        EXPECT_EQ(bestMoveOf(session.waitFor("bestmove")), "g1f3");
        // The same position from a FEN is the start position too; after the book is switched
        // off the engine searches.
        session.send("position fen " + std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1") +
                     "\ngo depth 3\n");
        EXPECT_NE(session.waitFor("bestmove").find("book move e2e4"), std::string::npos);
        session.send("setoption name OwnBook value false\nposition startpos\ngo depth 3\n");
        std::string searched = session.waitFor("bestmove");
        // Both checks are needed: no book move is announced, and the info line for depth 3 shows
        // that a real search took its place.
        EXPECT_EQ(searched.find("book move"), std::string::npos) << searched;
        EXPECT_NE(searched.find("info depth 3"), std::string::npos) << searched;
        // A book file that is not there is reported once and the engine searches.
        session.send("setoption name OwnBook value true\nsetoption name BookFile value " +
                     (directory / "missing.dat").string() + "\nposition startpos\ngo depth 2\n");
        std::string missing = session.waitFor("bestmove");
        // waitFor returns everything since the last piece, so the message is found whether it is
        // printed at setoption or at go. The bestmove that ends the piece shows that the failed
        // open did not stop the engine from playing.
        EXPECT_NE(missing.find("info string BookFile: cannot open the file"), std::string::npos) << missing;
        EXPECT_EQ(missing.find("book move"), std::string::npos) << missing;
        EXPECT_EQ(session.quit(), 0);
    }
}

}  // namespace
