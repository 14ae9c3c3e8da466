// The MP engine driven over pipes with three threads: searches stopped by "?" at random
// moments, moves arriving while it thinks (ignored) and while it ponders (hit or miss), games
// from varied positions. Every search must end with a legal move and the engine must quit
// cleanly. Under the ThreadSanitizer build (tests/tsan/runTsanChecks.sh) the same session is
// the data-race check. QUILLON_TRANSCRIPT_SEARCHES sets the number of searches.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>
#include <thread>

#include "tests/support/processHarness.h"
#include "searchTestSupport.h"

namespace {

// Every line sent ("> ") and read ("< "): its tail goes with a failure.
std::string transcript;

using Clock = std::chrono::steady_clock;

constexpr int DefaultSearches = 40;
constexpr int AnswerTimeoutMs = 30000;  // a stop answered this late counts as a hang

const char* const transcriptPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
    "rnbqkb1r/ppp2ppp/4pn2/3p2B1/2PP4/2N5/PP2PPPP/R2QKBNR b KQkq -",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - -",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/2KR1B1R b - -",
    "4rrk1/pp3ppp/2p5/3p4/3P1q2/2P1R3/PP3PPP/4R1K1 w - -",
    "3r2k1/5pp1/7p/1N6/8/5P2/r4BPP/3R2K1 w - -",
    "8/p4pk1/1p4p1/2n5/8/1P2B1P1/P4PKP/8 b - -",
};

int searchCount() {
    const char* text = std::getenv("QUILLON_TRANSCRIPT_SEARCHES");
    int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : DefaultSearches;
}

// Reads lines until a "move" line (answers its move text) or a game end (answers "").
// Fails the test when neither comes in time.
std::string readAnswer(EngineProcess& engine, std::string& pending) {
    auto deadline = Clock::now() + std::chrono::milliseconds(AnswerTimeoutMs);
    static const std::regex moveLine("^move ([a-h][1-8][a-h][1-8])(?:  |=([nbrq]))\r$");
    static const std::regex endLine("^(1-0|0-1|1/2-1/2|resign)\\b.*\r$");
    for (;;) {
        size_t end = pending.find('\n');
        if (end != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::smatch match;
            transcript += "< " + line + "\n";
            if (std::regex_match(line, match, moveLine)) return match[1].str() + match[2].str();
            if (std::regex_match(line, endLine)) return "";
            continue;
        }
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) {
            ADD_FAILURE() << "no answer within " << AnswerTimeoutMs << " ms; pending: " << pending
                          << "\ntranscript tail:\n"
                          << transcript.substr(transcript.size() > 3000 ? transcript.size() - 3000 : 0);
            return "";
        }
        pending += readUntil(engine, "\n", left);
    }
}

// A random legal move of the game position, as text; "" when there is none.
std::string randomMoveText(std::mt19937& random) {
    std::vector<Move> moves = searchTest::legalMoveList(gameBoard());
    if (moves.empty()) return "";
    return searchTest::coordinates(moves[random() % moves.size()]);
}

void sendLogged(EngineProcess& engine, const std::string& text) {
    transcript += "> " + text;
    sendText(engine, text);
}

void sleepMs(std::mt19937& random, int most) {
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % (most + 1)));
}

TEST(ParallelTranscript, StoppedSearchesAndPonderingAlwaysAnswer) {
    std::mt19937 random(1216);
    EngineProcess engine = startEngine("MP-x64-Active--Quillon", {"threads=3", "hashsize=2"},
                                       {{"NUMBER_OF_PROCESSORS", "8"}});
    std::string pending;

    const int searches = searchCount();
    int searched = 0;
    while (searched < searches && !HasFailure()) {
        const char* fen = transcriptPositions[random() % std::size(transcriptPositions)];
        bool ponder = random() % 2 == 0;
        // "new" leaves a finished game (set-up is refused while it is over) and drops "st";
        // "xboard" answers with its feature lines: everything before them is from the last game.
        sendLogged(engine, "new\nforce\npost\nst 60\nxboard\n");
        pending = readUntil(engine, "feature done=1\r\n", AnswerTimeoutMs);
        ASSERT_NE(pending.find("feature done=1\r\n"), std::string::npos) << pending;
        pending.erase(0, pending.find("feature done=1\r\n") + 16);
        sendLogged(engine, std::string("setboard ") + fen + "\n" + (ponder ? "hard\n" : "easy\n"));
        searchTest::setUpGame(fen);
        sendLogged(engine, "go\n");
        bool thinking = true;
        // A few moves of one game: the engine's side thinks, the other side is played here.
        for (int move = 0; move < 4 && thinking && searched < searches && !HasFailure(); ++move) {
            sleepMs(random, 150);
            // A move while thinking is not the engine's to take: it is dropped.
            if (random() % 3 == 0) sendLogged(engine, randomMoveText(random) + "\n");
            sleepMs(random, 250);
            sendLogged(engine, "?\n");
            std::string answer = readAnswer(engine, pending);
            ++searched;
            thinking = false;
            if (answer.empty()) break;
            Move played = searchTest::gameMoveFromText(answer);
            ASSERT_NE(played, 0) << "illegal move " << answer;
            ASSERT_TRUE(gameMake(played));
            // The reply arrives while the engine ponders (or waits, with pondering off).
            sleepMs(random, 200);
            std::string reply = randomMoveText(random);
            if (reply.empty()) break;
            ASSERT_TRUE(gameMake(searchTest::gameMoveFromText(reply)));
            sendLogged(engine, reply + "\n");
            thinking = !searchTest::legalMoveList(gameBoard()).empty();
        }
        // Stop the search on the last reply, so its move is not taken for the next one's.
        if (thinking) {
            sendLogged(engine, "?\n");
            readAnswer(engine, pending);
        }
    }
    sendLogged(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine, AnswerTimeoutMs), 0);
}

}  // namespace
