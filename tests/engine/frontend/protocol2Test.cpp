// Protocol version 2 against the real programs, every build: exchanges whose answers are known
// to the byte (force mode, forced positions), and searches whose thinking lines are checked
// line by line against the position they claim to come from.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <tuple>

#include "engine/frontend/gameRecord.h"
#include "engine/frontend/setPosition.h"
#include "engine/frontend/startUp.h"
#include "engine/position/coordinates.h"
#include "engine/position/moveGen.h"
#include "engine/search/searchContext.h"
#include "tests/engine/frontend/kingWalk.h"
#include "tests/support/processHarness.h"

namespace {

// Runs the engine programs as child processes in two suites, both over all the builds in
// allBuilds. Protocol2Sessions sends scripted steps and compares each answer byte for byte.
// Thinking starts real searches whose output cannot be known beforehand: LineReader cuts it into
// lines, checkThinking picks out the thinking lines, and lineIsLegal replays their moves in this
// process's own engine state. A ping after other commands marks where their answers end, so
// unwanted output shows up before the pong.
bool isMultiThreaded(const std::string& build) { return build.rfind("MP", 0) == 0; }

// Builds the one feature line a build must send after protover 2. The style in myname comes from
// the build name, and smp=1 appears for MP builds only.
std::string features(const std::string& build) {
    std::string style = build.find("Active") != std::string::npos    ? "Active"
                        : build.find("Passive") != std::string::npos ? "Passive"
                                                                     : "Inert";
    bool mp = isMultiThreaded(build);
    return "feature ping=1 setboard=1 analyze=1 myname=\"Quillon 5.4a " + style + (mp ? " MP" : " SP") +
           "\" colors=0 sigint=0 sigterm=0 reuse=1 nps=1 memory=1" + (mp ? " smp=1" : "") + " done=1\r\n";
}

// The first of these lines ends with LF alone and the second with CR LF. The sessions compare
// bytes, so the difference matters.
const std::string OldFeatures = "feature setboard=1\nfeature done=1\r\n";
const std::string Hello = "xboard\nprotover 2\n";
// Both knights go out and come back: four plies that end in the position they started from. Three
// dances from the initial position therefore make its fourth occurrence.
const std::string KnightDance = "g1f3\ng8f6\nf3g1\nf6g8\n";
const std::string ThreeDances = KnightDance + KnightDance + KnightDance;
// White's only move is axb3, black's only answer Kg8.
const std::string ForcedPair = "setboard 7k/6nn/8/p1p1B3/P1P5/1n6/PPp5/K1B4R w - -\n";
// White can castle short at once here, which the analysis test uses with e1g1.
const std::string OpenGame = "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq -";

std::string illegal(const std::string& line) { return "Illegal move: " + line + "\n"; }
std::string pong(int n) { return "pong " + std::to_string(n) + "\r\n"; }

// One exchange: the text sent and the exact bytes that answer it; FEATURES stands for the
// build's feature line.
struct Step {
    std::string send;
    std::string answer;
};

// The name becomes part of a test name, so it may hold only letters, digits and underscores, and
// it must be unique in the table.
struct Session {
    const char* name;
    std::vector<Step> steps;
};

// One table serves all the builds, so the feature line, which differs between them, is filled in
// only when the test runs.
const std::string FEATURES = "<features>";

// Steps of a session run in order in one process, so later steps build on the board and settings
// left by earlier ones. Nearly every step ends with a ping: where nothing else is expected, the
// lone pong proves the silence. Repetition, for example, is fed in force mode and answered by pong
// 1 alone, while the same moves followed by go bring the draw claim first. A second go then gives
// only a pong, because the game is over.
const Session sessions[] = {
    {"XboardReplyGivesWayToProtover2", {{Hello, FEATURES}, {"force\ne2e5\nping 4\n", illegal("e2e5") + pong(4)}}},
    {"XboardAloneAnswersAsBefore", {{"xboard\n", OldFeatures}, {"protover 2\nping 1\n", FEATURES + pong(1)}}},
    {"Protover1KeepsTheFirstProtocol", {{"xboard\nprotover 1\nping 2\nforce\ne2e5\n", OldFeatures + illegal("e2e5")}}},
    {"PingsAnswerInOrder", {{Hello + "ping 1\nping 2\nping xy\n", FEATURES + pong(1) + pong(2) + "pong xy\r\n"}}},
    {"RepetitionFedInForceModeIsNotClaimed", {{Hello, FEATURES}, {"new\nforce\n" + ThreeDances + "ping 1\n", pong(1)}}},
    {"MateFedInForceModeIsLeftToTheInterface",
     {{Hello, FEATURES}, {"new\nforce\nf2f3\ne7e5\ng2g4\nd8h4\nping 1\n", pong(1)}}},
    {"RepetitionClaimedInsteadOfAMove",
     {{Hello, FEATURES},
      {"new\nforce\n" + ThreeDances + "go\nping 1\n", "1/2-1/2 {Draw by repetition}\r\n" + pong(1)},
      {"go\nping 2\n", pong(2)}}},
    {"OldRepetitionIsNoDraw",
     {{Hello, FEATURES}, {"new\nforce\n" + ThreeDances + "e2e4\nsd 3\ngo\nforce\nping 1\n", pong(1)}}},
    {"FiftyMoveRuleClaimed",
     {{Hello, FEATURES},
      {"setboard 7k/8/8/8/8/8/8/K7 w - -\nforce\n" + fiftyMoveWalk(100) + "go\nping 1\n",
       "1/2-1/2 {Draw by fifty-move rule}\r\n" + pong(1)}}},
    // White's only move a1a2 makes the fourth occurrence of the position after it.
    {"ClaimFollowsTheMoveIntoTheFourthOccurrence",
     {{Hello, FEATURES},
      {"setboard 8/8/8/8/8/8/2k5/K7 w - - 0 1\nforce\na1a2\nc2c1\na2a3\nc1c2\na3a2\nc2c1\na2a3\nc1c2\na3a2\n"
       "c2c1\na2a1\nc1c2\ngo\nping 1\n",
       "move a1a2\r\n1/2-1/2 {Draw by repetition}\r\n" + pong(1)}}},
    {"EngineMatedAnnouncesIt",
     {{Hello, FEATURES}, {"setboard k7/1Q6/1K6/8/8/8/8/8 b - -\ngo\nping 1\n", "1-0 {White mates}\r\n" + pong(1)}}},
    {"EngineStalematedAnnouncesIt",
     {{Hello, FEATURES}, {"setboard k7/8/1Q6/8/8/8/8/7K b - -\ngo\nping 1\n", "1/2-1/2 {Stalemate}\r\n" + pong(1)}}},
    {"EngineMatesAndAnnouncesIt",
     {{Hello, FEATURES}, {"setboard k7/8/1K6/8/8/8/8/2Q5 w - -\nsd 4\ngo\nping 1\n", "move c1c8\r\n1-0 {White mates}\r\n" + pong(1)}}},
    {"MoveLineInCoordinatesAndHintFromTheExpectedReply",
     {{Hello, FEATURES}, {ForcedPair + "sd 5\ngo\nping 1\n", "move a2b3\r\n" + pong(1)}, {"hint\nping 2\n", "Hint: h8g8\r\n" + pong(2)}}},
    {"NoBookForASetUpPosition", {{Hello, FEATURES}, {ForcedPair + "bk\nping 1\n", " no book moves\r\n\r\n" + pong(1)}}},
    {"ResultEndsTheGame",
     {{Hello, FEATURES},
      {"new\nresult 1-0 {White resigns}\ngo\nping 1\n", pong(1)},
      {"new\nforce\ne2e5\nping 2\n", illegal("e2e5") + pong(2)}}},
    {"DrawOfferAndResourcesNeedNoAnswer",
     {{Hello, FEATURES}, {"draw\nmemory 16\ncores 1\nnps 0\naccepted ping\nping 1\n", pong(1)},
      {ForcedPair + "sd 5\ngo\nping 2\n", "move a2b3\r\n" + pong(2)}}},
    {"AnalysisPlaysNothingAndExitReturns",
     {{Hello, FEATURES},
      {ForcedPair + "sd 1\nanalyze\ne2e5\na2b3\nundo\nexit\nping 1\n", illegal("e2e5") + pong(1)},
      {"force\na2b3\nh8g8\nh8g8\nping 2\n", illegal("h8g8") + pong(2)}}},
    {"AnalysisOfAFinishedGameWaits",
     {{Hello, FEATURES},
      {"setboard k7/1Q6/1K6/8/8/8/8/8 b - -\nanalyze\n.\nexit\nping 1\n", pong(1)},
      {"new\nforce\ne2e5\nping 2\n", illegal("e2e5") + pong(2)}}},
};

class Protocol2Sessions : public testing::TestWithParam<std::tuple<std::string, Session>> {};

TEST_P(Protocol2Sessions, AnswerWithTheExactBytes) {
    const auto& [build, session] = GetParam();
    EngineProcess engine = startEngine(build, {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    bool first = true;
    for (const Step& step : session.steps) {
        std::string expected = step.answer;
        // Replaces each placeholder in the answer. The loop ends because the inserted feature line
        // does not contain the placeholder itself.
        for (size_t at; (at = expected.find(FEATURES)) != std::string::npos;) {
            expected.replace(at, FEATURES.size(), features(build));
        }
        sendText(engine, step.send);
        // Reads up to the last 12 bytes of the expected answer, or all of it when it is shorter.
        // For an illegal e2e5 and pong 4 these are "2e5", LF, "pong 4", CR and LF. Without the
        // minimum, the subtraction would wrap for the 8 bytes of a lone pong and substr would
        // throw.
        std::string got = readUntil(engine, expected.substr(expected.size() - std::min<size_t>(expected.size(), 12)));
        // The program prints its banner once at the start, so only the first answer has it in
        // front.
        if (first) got = afterBanner(got);
        first = false;
        EXPECT_EQ(got, expected) << "after sending:\n" << step.send;
    }
    sendText(engine, "quit\n");
    // Anything still unread after the last step, such as a move from a search that should have
    // been stopped, fails here.
    EXPECT_EQ(readAll(engine), "");
    EXPECT_EQ(waitForExit(engine), 0);
}

// Each build is combined with each session, and the test name joins the two with an underscore.
INSTANTIATE_TEST_SUITE_P(AllBuilds, Protocol2Sessions,
                         testing::Combine(testing::ValuesIn(allBuilds), testing::ValuesIn(sessions)),
                         [](const testing::TestParamInfo<std::tuple<std::string, Session>>& info) {
                             return buildTestName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// --- Thinking lines, checked against the position they belong to.

struct ThinkingLine {
    int depth = 0;
    long score = 0;
    long centiseconds = 0;
    unsigned long long nodes = 0;
    std::vector<std::string> pv;
};

// "ply score time nodes pv..." or nothing when the line is not of that shape.
bool parseThinking(const std::string& line, ThinkingLine& out) {
    std::istringstream in(line);
    // Lines such as "move e2e4" or "stat01: ..." fail at the first number. The fields may have
    // been changed by then, so they count only when the result is true.
    if (!(in >> out.depth >> out.score >> out.centiseconds >> out.nodes)) return false;
    out.pv.clear();
    for (std::string move; in >> move;) out.pv.push_back(move);
    // Four numbers without a move behind them are not a thinking line, so callers may read pv[0]
    // of an accepted one.
    return !out.pv.empty();
}

// Plays `moves` from `fen` in this test's own copy of the engine's position code.
bool lineIsLegal(const std::string& fen, const std::vector<std::string>& moves) {
    // The tables and the game record are process-wide, so they are prepared once, on the first
    // call. Later calls only set a new position.
    static bool ready = false;
    if (!ready) {
        startUp(1);
        resetGameRecord();
        ready = true;
    }
    // Static, so the characters handed to setPosition stay in place after the return, until the
    // next call. Inside the loop below, the same name means the move being looked up.
    static std::string text;
    text = fen;
    setPosition(text.c_str());
    // Each check starts its game at ply 0, whatever line was replayed before.
    gameRecord.gamePly = 0;
    for (const std::string& text : moves) {
        Move list[MoveListCapacity];
        int count = legalMoves(gameBoard(), list);
        Move found = 0;
        for (int m = 0; m < count; ++m) {
            char coordinates[MoveCoordinatesBytes];
            writeMoveCoordinates(list[m], coordinates);
            // Moves are matched by the text the engine's own code writes for them. If no legal
            // move has that text, found stays 0 and the whole line is refused.
            if (text == coordinates) found = list[m];
        }
        if (found == 0) return false;
        // The move is made before the next one is looked up, so each is judged in the position
        // that the moves before it lead to.
        gameMake(found);
    }
    return true;
}

// The first list is taken by value, so the caller's list of played moves stays as it was.
std::vector<std::string> join(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Reads whole lines; the engine's lines end with CR LF.
struct LineReader {
    EngineProcess& engine;
    std::string buffer;
    bool next(std::string& line, int timeoutMs = 20000) {
        size_t end;
        while ((end = buffer.find('\n')) == std::string::npos) {
            std::string more = readUntil(engine, "\n", timeoutMs);
            // Nothing more arrived. An unfinished line stays in the buffer and is not handed out.
            if (more.empty()) return false;
            buffer += more;
        }
        line = buffer.substr(0, end);
        // The CR is dropped too, so the tests compare with plain text such as "pong 9".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        buffer.erase(0, end + 1);
        return true;
    }
    // Lines up to and including the first that begins with `prefix`.
    std::vector<std::string> until(const std::string& prefix, int timeoutMs = 20000) {
        std::vector<std::string> lines;
        std::string line;
        while (next(line, timeoutMs)) {
            lines.push_back(line);
            if (line.rfind(prefix, 0) == 0) break;
        }
        return lines;
    }
};

// Every thinking line among `lines` has a line legal from `fen` after `played`, depths that do
// not fall, and no line equal to the one before it; answers the thinking lines.
std::vector<ThinkingLine> checkThinking(const std::vector<std::string>& lines, const std::string& fen,
                                        const std::vector<std::string>& played) {
    std::vector<ThinkingLine> result;
    for (const std::string& line : lines) {
        ThinkingLine thinking;
        // Other lines, such as the banner, the move or the status line, are passed over, so
        // callers can hand in everything they read.
        if (!parseThinking(line, thinking)) continue;
        EXPECT_TRUE(lineIsLegal(fen, join(played, thinking.pv))) << line;
        if (!result.empty()) {
            const ThinkingLine& before = result.back();
            EXPECT_GE(thinking.depth, before.depth) << line;
            // Time and nodes are left out of the comparison, since a line shown twice could differ
            // in them. The same depth with another score or another line of moves is allowed.
            EXPECT_FALSE(thinking.depth == before.depth && thinking.score == before.score && thinking.pv == before.pv)
                << "repeated: " << line;
            EXPECT_GE(thinking.nodes, before.nodes) << line;
        }
        result.push_back(thinking);
    }
    return result;
}

class Thinking : public testing::TestWithParam<std::string> {};

TEST_P(Thinking, LinesComeBeforeTheMoveFromTheSearchedPositionAndAreNeverRepeated) {
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    LineReader reader{engine, ""};
    sendText(engine, Hello + "post\nsetboard " + OpenGame + "\nst 0.4\ngo\n");
    for (int search = 0; search < 2; ++search) {
        std::vector<std::string> lines = reader.until("move ");
        // The last line is checked first because until can return without having seen a move, and
        // the steps below cut the move out of that line.
        ASSERT_TRUE(!lines.empty() && lines.back().rfind("move ", 0) == 0);
        std::vector<ThinkingLine> shown = checkThinking(lines, OpenGame, {});
        ASSERT_FALSE(shown.empty());
        // Each search shows its own first iteration: nothing of the last search again.
        EXPECT_EQ(shown.front().depth, 1);
        // The prefix "move " has five characters, so substr(5) leaves the bare move.
        EXPECT_EQ(shown.back().pv[0], lines.back().substr(5)) << "the last line names the move played";
        // Mate scores lie above 100000, so this bound also catches one shown by mistake in an open
        // position.
        for (const ThinkingLine& line : shown) EXPECT_LT(std::abs(line.score), 5000);
        // Sent only after the first search has answered, so the lines of the two searches cannot
        // mix. The same position is set again, and its lines must still begin at depth 1.
        if (search == 0) sendText(engine, "force\nsetboard " + OpenGame + "\ngo\n");
    }
    sendText(engine, "ping 9\n");
    EXPECT_EQ(reader.until("pong"), std::vector<std::string>{"pong 9"}) << "nothing after the move";
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

// The score is 100000 plus the number of moves to mate, negative when the engine is the side being
// mated: 100002 is a mate in two, -100001 means mated by the next move. The last two cases share
// one placement and differ only in the side to move, which turns the sign.
TEST_P(Thinking, MateScoresCountMovesFromTheEnginesSide) {
    const struct {
        const char* fen;
        long score;
    } cases[] = {
        {"k7/8/1K6/8/8/8/8/2Q5 w - -", 100001},   // Qc8 mates
        {"k7/8/1K6/8/8/8/8/1Q6 w - -", 100002},   // Qa1+ Kb8 Qh8 mates
        {"7k/p4K2/8/8/8/8/8/6R1 b - -", -100001},  // whatever black plays, Rh1 mates
        {"7k/p4K2/8/8/8/8/8/6R1 w - -", 100001},
    };
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    LineReader reader{engine, ""};
    sendText(engine, Hello + "post\nsd 5\n");
    for (const auto& c : cases) {
        sendText(engine, std::string("force\nsetboard ") + c.fen + "\ngo\n");
        std::vector<ThinkingLine> shown = checkThinking(reader.until("move "), c.fen, {});
        ASSERT_FALSE(shown.empty()) << c.fen;
        // Only the last line has to carry the mate score, since shallower iterations may not have
        // seen the mate yet.
        EXPECT_EQ(shown.back().score, c.score) << c.fen;
    }
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

TEST_P(Thinking, AnalysisFollowsMovesAndUndoAndPlaysNothing) {
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    LineReader reader{engine, ""};
    sendText(engine, Hello + "force\nsetboard " + OpenGame + "\npost\nanalyze\n");
    // Each stage: what is sent, then the moves on the board; lines after the pong belong to it.
    const struct {
        std::string send;
        std::vector<std::string> played;
    } stages[] = {{"", {}}, {"e1g1\n", {"e1g1"}}, {"d7d6\n", {"e1g1", "d7d6"}}, {"undo\n", {"e1g1"}}, {"undo\n", {}}};
    int ping = 0;
    for (const auto& stage : stages) {
        sendText(engine, stage.send + "ping " + std::to_string(++ping) + "\n");
        // Lines before the pong may still belong to the position before the command, so they are
        // checked only for containing no move.
        std::vector<std::string> before = reader.until("pong " + std::to_string(ping));
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(before.back(), "pong " + std::to_string(ping));
        // Two iterations in the new position, then the status line.
        std::vector<std::string> after;
        std::string line;
        int iterations = 0;
        // Counts thinking lines. If the analysis falls silent, next gives up after its timeout and
        // the loop ends.
        while (iterations < 2 && reader.next(line)) {
            after.push_back(line);
            ThinkingLine thinking;
            if (parseThinking(line, thinking)) ++iterations;
        }
        sendText(engine, ".\n");
        std::vector<std::string> status = reader.until("stat01: ");
        after.insert(after.end(), status.begin(), status.end());
        // The status line is the only one that does not parse as thinking. With five thinking
        // lines, after holds six entries and 5 + 1 matches.
        EXPECT_EQ(checkThinking(after, OpenGame, stage.played).size() + 1, after.size())
            << "only thinking lines and the status line";
        for (const std::string& l : join(before, after)) EXPECT_EQ(l.rfind("move", 0), std::string::npos) << l;
    }
    sendText(engine, "exit\nping 50\n");
    // Takes in whatever the analysis printed before it stopped. The second ping must then be
    // answered by its pong alone.
    reader.until("pong 50");
    sendText(engine, "ping 51\n");
    EXPECT_EQ(reader.until("pong"), std::vector<std::string>{"pong 51"}) << "no analysis after exit";
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

TEST_P(Thinking, PonderingShowsTheLineAfterTheExpectedReply) {
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    LineReader reader{engine, ""};
    // The command hard turns pondering on, so the engine goes on thinking after its move.
    sendText(engine, Hello + "hard\npost\nsetboard " + OpenGame + "\nst 0.3\ngo\n");
    std::vector<std::string> lines = reader.until("move ");
    ASSERT_FALSE(lines.empty());
    std::string first = lines.back().substr(5);
    sendText(engine, "hint\nping 1\n");
    std::vector<std::string> hint = reader.until("pong 1");
    std::string expected;
    for (const std::string& line : hint) {
        // Thinking lines of the pondering may stand around the hint, so the answer is searched for
        // it by prefix.
        if (line.rfind("Hint: ", 0) == 0) expected = line.substr(6);
    }
    ASSERT_FALSE(expected.empty()) << "the engine ponders on a reply it names";
    ASSERT_TRUE(lineIsLegal(OpenGame, {first, expected}));
    // Playing the hinted reply makes the pondering the real search. The lines from here on must be
    // legal after both moves, the engine's and the reply.
    sendText(engine, expected + "\n");
    lines = reader.until("move ");
    ASSERT_TRUE(!lines.empty() && lines.back().rfind("move ", 0) == 0);
    std::vector<ThinkingLine> shown = checkThinking(lines, OpenGame, {first, expected});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().pv[0], lines.back().substr(5));
    sendText(engine, "force\nquit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

TEST_P(Thinking, NodeRateAndFractionalTimesLimitTheSearch) {
    using Clock = std::chrono::steady_clock;
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    LineReader reader{engine, ""};
    // One node a second and a day a move: 100000 nodes, answered in a few seconds at most.
    sendText(engine, Hello + "post\nnps 1\nst 100000\nsetboard " + OpenGame + "\ngo\n");
    std::vector<std::string> lines = reader.until("move ");
    ASSERT_TRUE(!lines.empty() && lines.back().rfind("move ", 0) == 0) << "no answer within 20 s";
    std::vector<ThinkingLine> shown = checkThinking(lines, OpenGame, {});
    ASSERT_FALSE(shown.empty());
    // SP: a check at every node. MP: a helper's moves are counted once it leaves its split
    // point, so the count may lag the moves made by a fraction.
    EXPECT_LE(shown.back().nodes, isMultiThreaded(GetParam()) ? 160000u : 102000u);
    // Half a second a move on the wall clock again.
    sendText(engine, "nps 0\nst 0.5\nforce\nsetboard " + OpenGame + "\n");
    // The clock starts after the set-up commands are sent and just before go, so it measures
    // little besides the search.
    auto start = Clock::now();
    sendText(engine, "go\n");
    lines = reader.until("move ");
    long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    ASSERT_TRUE(!lines.empty() && lines.back().rfind("move ", 0) == 0);
    // 60 % of 500 ms is 300 ms, and the bound of 250 leaves some room below that.
    EXPECT_GE(ms, 250);  // past 60 % of the time no new iteration starts
    EXPECT_LE(ms, 5000);
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

TEST_P(Thinking, CoresChangeTheThreadsBetweenSearches) {
    // Four processors claimed: "cores" may start helpers beyond the two of the start and park
    // them again; every search still answers.
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1", "threads=2"}, {{"NUMBER_OF_PROCESSORS", "4"}});
    LineReader reader{engine, ""};
    sendText(engine, Hello + "post\n");
    // Goes above the two threads of the start, steps down to one and then jumps from one to four.
    // SP builds get the same commands and must answer as well.
    for (const char* cores : {"4", "3", "2", "1", "4"}) {
        sendText(engine, std::string("cores ") + cores + "\nforce\nsetboard " + OpenGame + "\nst 0.3\ngo\n");
        std::vector<std::string> lines = reader.until("move ", 10000);
        ASSERT_TRUE(!lines.empty() && lines.back().rfind("move ", 0) == 0) << "cores " << cores;
        EXPECT_TRUE(lineIsLegal(OpenGame, {lines.back().substr(5)})) << lines.back();
        checkThinking(lines, OpenGame, {});
    }
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

TEST_P(Thinking, PonderHitIntoADrawnPositionIsClaimedWithoutAMove) {
    // 98 reversible plies: the engine's move makes 99, the reply it ponders on 100. The rook
    // off the king's walk keeps the material from being a draw in itself.
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    LineReader reader{engine, ""};
    // 98 plies are 49 moves for each side, so White is to move. With no pawn on the board and only
    // a king on the black side, the engine's move can neither push a pawn nor capture, and the
    // count reaches 99. Without post there are no thinking lines among the answers.
    sendText(engine, Hello + "setboard 7k/4R3/8/8/8/8/8/K7 w - -\nforce\n" + fiftyMoveWalk(98) + "hard\nst 0.3\ngo\n");
    std::vector<std::string> lines = reader.until("move ");
    ASSERT_TRUE(!lines.empty() && lines.back().rfind("move ", 0) == 0);
    sendText(engine, "hint\nping 1\n");
    std::string expected;
    for (const std::string& line : reader.until("pong 1")) {
        if (line.rfind("Hint: ", 0) == 0) expected = line.substr(6);
    }
    ASSERT_FALSE(expected.empty()) << "the engine ponders on a reply it names";
    sendText(engine, expected + "\nping 2\n");
    // The claim must be the only line before the pong: the engine plays no move of its own after
    // the reply.
    EXPECT_EQ(reader.until("pong 2"), (std::vector<std::string>{"1/2-1/2 {Draw by fifty-move rule}", "pong 2"}));
    sendText(engine, "go\nping 3\n");
    EXPECT_EQ(reader.until("pong 3"), std::vector<std::string>{"pong 3"}) << "the game is over";
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

TEST_P(Thinking, BookMovesAreListedWithTheirShares) {
    // Single-threaded builds read the book beside the program; the build makes one where
    // scid-data is installed.
    if (isMultiThreaded(GetParam())) GTEST_SKIP() << "reads the book of its current directory";
    // test -s succeeds only for a file that exists and is not empty.
    if (runCommand(std::string("test -s ") + QUILLON_BIN_DIR + "/Quillon.dat").exitCode != 0) {
        GTEST_SKIP() << "no default book in the build";
    }
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    LineReader reader{engine, ""};
    sendText(engine, Hello + "new\nforce\n");
    for (const std::vector<std::string>& played : {std::vector<std::string>{}, {"e2e4"}, {"e2e4", "c7c5"}}) {
        // Only the last move of the list is sent, because the earlier ones are already on the
        // board from the rounds before.
        sendText(engine, (played.empty() ? std::string() : played.back() + "\n") + "bk\nping 1\n");
        std::vector<std::string> lines = reader.until("pong 1");
        // The first answer comes after the banner and the feature line.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("feature", 0) == 0) lines.erase(lines.begin(), lines.begin() + long(i) + 1);
        }
        // One book move, the empty line and the pong make the least possible answer.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 2], "") << "the list ends with an empty line";
        int total = 0;
        int moves = int(lines.size()) - 2;
        for (int i = 0; i < moves; ++i) {
            std::istringstream in(lines[size_t(i)]);
            std::string move, share;
            ASSERT_EQ(lines[size_t(i)][0], ' ');
            ASSERT_TRUE(bool(in >> move >> share)) << lines[size_t(i)];
            EXPECT_TRUE(lineIsLegal(start, join(played, {move}))) << lines[size_t(i)];
            // stoi stops at the first character that is not a digit, so a sign behind the number
            // does no harm.
            total += std::stoi(share);
        }
        EXPECT_LE(total, 100);
        // Rounding down loses less than 1 for each move. Three equal shares give 33 + 33 + 33 =
        // 99, within the limits of 97 and 100.
        EXPECT_GE(total, 100 - moves) << "shares rounded down";
    }
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

INSTANTIATE_TEST_SUITE_P(AllBuilds, Thinking, testing::ValuesIn(allBuilds),
                         [](const testing::TestParamInfo<std::string>& info) { return buildTestName(info.param); });

}  // namespace
