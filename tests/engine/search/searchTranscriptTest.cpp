// The search inside the real programs, driven over pipes: a fixed-time move in time, one
// thinking line after the move, a ponder hit answered without a new search, "?" and "quit"
// during a search; in every build the time limits in a promotion storm, the clock lines read
// at one look, and the claim on a ponder hit.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "tests/support/processHarness.h"
#include "engine/position/makeMove.h"
#include "searchTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string SetStart = "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n";
// White's only move is axb3 and black's only answer Kg8, so the ponder move is known.
const std::string SetForcedPair = "setboard 7k/6nn/8/p1p1B3/P1P5/1n6/PPp5/K1B4R w - -\n";

// Sends the set-up lines and waits until the engine has read them all: "xboard" comes last
// and its feature lines answer it, so the engine is started and the position set up.
void setUp(EngineProcess& engine, std::string& pending, const std::string& lines) {
    sendText(engine, lines + "xboard\n");
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (pending.find("feature done=1\r\n") == std::string::npos && Clock::now() < deadline) {
        pending += readUntil(engine, "\n", 1000);
    }
    ASSERT_NE(pending.find("feature done=1\r\n"), std::string::npos) << pending;
    pending.clear();
}

long msSince(Clock::time_point start) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Reads up to the end of the first line that starts with `start`; answers that line.
std::string readLineStarting(EngineProcess& engine, std::string& pending, const std::string& start,
                             int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t at = pending.find(start);
        size_t end = at == std::string::npos ? std::string::npos : pending.find("\r\n", at);
        if (end != std::string::npos) {
            std::string line = pending.substr(at, end + 2 - at);
            pending.erase(0, end + 2);
            return line;
        }
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) return "";
        pending += readUntil(engine, "\n", left);
    }
}

// The move of a "move" line, checked against the legal moves of the position reached by
// setting up `fen` and playing `before`.
void expectLegalMoveLine(const std::string& line, const char* fen, std::vector<std::string> before = {}) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, std::regex("move ([a-h][1-8][a-h][1-8])(  |=[nbrq])\r\n")))
        << "'" << line << "'";
    searchTest::setUpGame(fen);
    for (const std::string& text : before) ASSERT_TRUE(gameMake(searchTest::gameMoveFromText(text))) << text;
    std::string move = match[1].str() + (match[2].str()[0] == '=' ? match[2].str().substr(1) : "");
    EXPECT_NE(searchTest::gameMoveFromText(move), 0) << line;
}

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

class SearchTranscript : public ::testing::TestWithParam<std::string> {};

TEST_P(SearchTranscript, FixedTimeGivesALegalMoveInTime) {
    EngineProcess engine = startEngine(GetParam(), {});
    std::string pending;
    setUp(engine, pending, SetStart + "st 1\n");
    auto start = Clock::now();
    sendText(engine, "go\n");
    std::string line = readLineStarting(engine, pending, "move ", 10000);
    long elapsed = msSince(start);
    expectLegalMoveLine(line, StartFen);
    // Iterations stop from 60 % of the second on (a fifth for an easy move), the tick cuts at 1 s.
    EXPECT_GE(elapsed, 150);
    EXPECT_LE(elapsed, 1800);
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine, 5000), 0);
}

INSTANTIATE_TEST_SUITE_P(ActiveBuilds, SearchTranscript,
                         ::testing::Values("SP-x64-Active--Quillon", "MP-x64-Active--Quillon"));

TEST(SearchTranscriptSP, PostPrintsOneThinkingLineAfterTheMove) {
    EngineProcess engine = startEngine("SP-x64-Active--Quillon", {});
    std::string pending;
    setUp(engine, pending, "post\n" + SetStart + "st 1\n");
    sendText(engine, "go\n");
    std::string moveLine = readLineStarting(engine, pending, "move ", 10000);
    expectLegalMoveLine(moveLine, StartFen);
    std::string played = moveLine.substr(5, 4);
    std::string thinking = pending + readUntil(engine, "\r\n", 5000);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(thinking, match,
                                 std::regex("([0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+) ((?:[a-h][1-8][a-h][1-8](?:=[nbrq])? )+)\r\n")))
        << "'" << thinking << "'";
    EXPECT_GE(std::stoi(match[1]), 7);
    EXPECT_GE(std::stoi(match[3]), 10);  // centiseconds: at least 100 ms
    EXPECT_EQ(match[5].str().substr(0, 5), played + " ");
    sendText(engine, "quit\n");
    EXPECT_EQ(readAll(engine, 5000), "") << "exactly one thinking line";
    EXPECT_EQ(waitForExit(engine, 5000), 0);
}

TEST(SearchTranscriptSP, PonderHitPlaysWithoutANewSearch) {
    EngineProcess engine = startEngine("SP-x64-Active--Quillon", {});
    std::string pending;
    setUp(engine, pending, "hard\n" + SetForcedPair + "st 4\n");
    sendText(engine, "go\n");
    std::string first = readLineStarting(engine, pending, "move ", 10000);
    ASSERT_EQ(first, "move a2b3  \r\n");
    // Pondering on Kg8 now; once the four seconds are spent, the hit must be answered at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(4300));
    auto hit = Clock::now();
    sendText(engine, "h8g8\n");
    std::string second = readLineStarting(engine, pending, "move ", 10000);
    long elapsed = msSince(hit);
    expectLegalMoveLine(second, "7k/6nn/8/p1p1B3/P1P5/1n6/PPp5/K1B4R w - -", {"a2b3", "h8g8"});
    EXPECT_LT(elapsed, 500) << "a new search would think for 800 ms at least";
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine, 5000), 0);
}

TEST(SearchTranscriptSP, QuestionMarkStopsTheSearch) {
    EngineProcess engine = startEngine("SP-x64-Active--Quillon", {});
    std::string pending;
    setUp(engine, pending, SetStart + "st 30\n");
    sendText(engine, "go\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    auto stop = Clock::now();
    sendText(engine, "?\n");
    std::string line = readLineStarting(engine, pending, "move ", 10000);
    EXPECT_LT(msSince(stop), 500);
    expectLegalMoveLine(line, StartFen);
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine, 5000), 0);
}

TEST(SearchTranscriptSP, QuitDuringASearchEndsTheProgram) {
    EngineProcess engine = startEngine("SP-x64-Active--Quillon", {});
    std::string pending;
    setUp(engine, pending, SetStart + "st 30\n");
    sendText(engine, "go\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    auto quit = Clock::now();
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine, 5000), 0);
    EXPECT_LT(msSince(quit), 1000);
}

// Seven pawns a side one step from promotion: captures and promotions keep even the first
// iteration in the quiescence search far longer than any limit below.
const std::string SetPromotionStorm = "setboard 8/PPPPPPP1/7k/8/8/7K/ppppppp1/8 w - -\n";
const char* const PromotionStormFen = "8/PPPPPPP1/7k/8/8/7K/ppppppp1/8 w - -";

// Every build: the stops, the clock and the claims depend on neither the evaluation nor the
// threads.
class EveryBuild : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryBuild, FixedTimeHoldsInAPromotionStorm) {
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"});
    std::string pending;
    setUp(engine, pending, SetPromotionStorm + "st 1\n");
    auto start = Clock::now();
    sendText(engine, "go\n");
    std::string line = readLineStarting(engine, pending, "move ", 10000);
    long elapsed = msSince(start);
    expectLegalMoveLine(line, PromotionStormFen);
    EXPECT_LE(elapsed, 1800);
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine, 5000), 0);
}

TEST_P(EveryBuild, ShortSuddenDeathClockIsKeptInAPromotionStorm) {
    // One second left and no increment: the answer must come well inside the clock.
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"});
    std::string pending;
    setUp(engine, pending, "level 0 1 0\ntime 100\notim 100\n" + SetPromotionStorm);
    auto start = Clock::now();
    sendText(engine, "go\n");
    std::string line = readLineStarting(engine, pending, "move ", 5000);
    long elapsed = msSince(start);
    expectLegalMoveLine(line, PromotionStormFen);
    EXPECT_LT(elapsed, 700);
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine, 5000), 0);
}

TEST_P(EveryBuild, PonderHitAfterManyLinesIsAnsweredAtOnce) {
    // The time is spent while pondering; the hit then comes behind a pile of clock lines, all
    // of which the search must read at one look rather than one per tick.
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"});
    std::string pending;
    setUp(engine, pending, "hard\n" + SetForcedPair + "st 1\n");
    sendText(engine, "go\n");
    ASSERT_EQ(readLineStarting(engine, pending, "move ", 10000), "move a2b3  \r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    std::string lines;
    for (int i = 0; i < 20; ++i) lines += "time 100\notim 100\n";
    auto hit = Clock::now();
    sendText(engine, lines + "h8g8\n");
    std::string second = readLineStarting(engine, pending, "move ", 10000);
    EXPECT_LT(msSince(hit), 500) << "forty lines at one a tick take two seconds";
    expectLegalMoveLine(second, "7k/6nn/8/p1p1B3/P1P5/1n6/PPp5/K1B4R w - -", {"a2b3", "h8g8"});
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine, 5000), 0);
}

TEST_P(EveryBuild, PonderHitOnTheFourthOccurrenceClaimsTheDraw) {
    // Kings shuffle behind locked pawns; the position after Kg1 Kb8 stands for the third time
    // after the set-up moves, reached each time from another square. Kh1-g1 is the engine's
    // only move and Ka8-b8 black's only answer, so that answer is the pondered move.
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"});
    std::string pending;
    setUp(engine, pending,
          "setboard 1k6/p7/P7/8/8/7p/7P/6K1 w - - 0 1\nforce\n"
          "g1h1\nb8c8\nh1g1\nc8b8\ng1h1\nb8c7\nh1g1\nc7b8\ng1h1\nb8a8\nhard\nst 1\n");
    sendText(engine, "go\n");
    EXPECT_EQ(readLineStarting(engine, pending, "move ", 10000), "move h1g1  \r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sendText(engine, "a8b8\n");  // the pondered move: the fourth occurrence
    pending += readUntil(engine, "move ", 10000);
    EXPECT_EQ(pending.substr(0, 16), "1/2-1/2 {Draw}\r\n") << pending;
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine, 5000), 0);
}

INSTANTIATE_TEST_SUITE_P(AllBuilds, EveryBuild, ::testing::ValuesIn(allBuilds),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return buildTestName(info.param);
                         });

}  // namespace
