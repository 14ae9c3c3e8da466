// Protocol transcripts against the real programs: every line goes in through a pipe and the
// exact bytes that come back after the banner are compared. Force mode keeps the search out.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <tuple>

#include "tests/engine/frontend/kingWalk.h"
#include "tests/support/processHarness.h"

namespace {

const std::string Features = "feature setboard=1\nfeature done=1\r\n";
const std::string Draw = "1/2-1/2 {Draw}\r\n";
const std::string WhiteWins = "1-0 {White wins}\r\n";
const std::string BlackWins = "0-1 {Black wins}\r\n";

std::string illegal(const std::string& line) { return "Illegal move: " + line + "\n"; }

std::string lines(std::initializer_list<std::string> items) {
    std::string text;
    for (const auto& item : items) text += item + "\n";
    return text;
}

std::string repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

// Test names: the build without its dashes, then the case.
template <typename Case>
std::string caseName(const testing::TestParamInfo<std::tuple<std::string, Case>>& info) {
    return buildTestName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

struct Transcript {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string expected;  // everything after the banner
};

// The start position without the book: only the built-in start text opens it, and the book
// would answer before any search could be interrupted.
const std::string SetStartBoard = "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n";
const std::string CastlingBoard = "setboard r3k2r/8/8/8/8/8/8/R3K2R w KQkq -\n";
const std::string PromotionBoard = "setboard 7k/4P3/8/8/8/8/8/K7 w - -\nforce\n";
const std::string Refused = "tellusererror Illegal position\n";
const std::string RefusedThenStart = "force\na1a2\ne2e4\ne2e4\n";
const std::string FoolsMate = "force\nf2f3\ne7e5\ng2g4\nd8h4\n";
const std::string KnightDance = "g1f3\ng8f6\nf3g1\nf6g8\n";

const Transcript transcripts[] = {
    {"XboardAnnouncesTwoFeatures", {}, "xboard\n", Features},
    {"IllegalMoveEchoesTheLine", {}, "force\ne2e5\n", illegal("e2e5")},
    {"LinesThatAreNoMovesAreIgnored", {},
     lines({"force", "E2E4", "hello", "protover 1", "ping 1", "sdx 4", "go2", "i2i4", "e2e"}), ""},
    {"MovesAreMadeInForceMode", {}, "force\ne2e4\ne2e4\n", illegal("e2e4")},
    {"TrailingBlanksAndCarriageReturnsAreStripped", {}, "force\r\ne2e4 \t\r\ne2e4\r\n", illegal("e2e4")},
    {"PlainMoveWithAFifthCharacterIsIllegal", {}, "force\ne2e4x\n", illegal("e2e4x")},
    {"OverlongLineIsCutAt255Bytes", {}, "force\ne2e5" + std::string(300, 'x') + "\n",
     illegal("e2e5" + std::string(251, 'x'))},
    {"CastlingWordsForWhiteAndBlack", {},
     CastlingBoard + lines({"force", "O-O", "0-0-0", "f1f8", "d8f8", "e1g1"}), illegal("e1g1")},
    {"CastlingWordsFollowTheSideToMove", {},
     "setboard r3k2r/8/8/8/8/8/8/R3K2R b KQkq -\n" + lines({"force", "O-O", "O-O-O+", "f8f1", "e1g1"}),
     illegal("e1g1")},
    {"CastlingAfterTheKingMovedIsIllegal", {},
     CastlingBoard + lines({"force", "e1e2", "e8e7", "e2e1", "e7e8", "0-0"}), illegal("0-0")},
    {"PromotionNeedsALetter", {}, PromotionBoard + "e7e8\n", illegal("e7e8")},
    {"PromotionLetterAfterTheSquares", {}, PromotionBoard + "e7e8q\nh8g8\n", illegal("h8g8")},
    {"PromotionLetterAfterAnEqualsSign", {}, PromotionBoard + "e7e8=Q\nh8g8\n", illegal("h8g8")},
    {"PromotionLowerCaseAfterEqualsSign", {}, PromotionBoard + "e7e8=q\nh8g8\n", illegal("h8g8")},
    {"UnderPromotionToAKnight", {}, PromotionBoard + "e7e8n\nh8g7\nh8g8\n", illegal("h8g7")},
    {"UnknownPromotionLetterIsIllegal", {}, PromotionBoard + "e7e8x\n", illegal("e7e8x")},
    {"BlackMatesWhite", {}, FoolsMate + "a2a3\n", BlackWins + illegal("a2a3")},
    {"WhiteMatesBlack", {}, "force\n" + lines({"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"}),
     WhiteWins},
    {"MateIsAnnouncedOnce", {}, FoolsMate + "post\nxboard\n", BlackWins + Features},
    {"NewGameAfterMate", {}, FoolsMate + "new\nforce\ne2e4\ne2e4\n", BlackWins + illegal("e2e4")},
    {"UndoAfterMateReopensTheGame", {}, FoolsMate + "undo\nd8e7\nd8e7\n", BlackWins + illegal("d8e7")},
    {"Stalemate", {}, "setboard k7/8/8/1Q6/8/8/8/7K w - -\nforce\nb5b6\n", Draw},
    {"FiftyMoveRuleAtTheHundredthPly", {},
     "setboard 7k/8/8/8/8/8/8/K7 w - -\nforce\n" + fiftyMoveWalk(99) + "xboard\n" +
         fiftyMoveWalk(102).substr(fiftyMoveWalk(99).size()),
     Features + Draw},
    {"FourthOccurrenceIsADrawAndTheThirdIsNot", {},
     "force\n" + repeat(KnightDance, 2) + "xboard\n" + KnightDance + "xboard\n", Features + Draw + Features},
    {"UndoTakesBackOneMove", {}, "force\ne2e4\nundo\ne2e4\ne2e4\n", illegal("e2e4")},
    {"RemoveTakesBackTwoMoves", {}, "force\ne2e4\ne7e5\nremove\ne2e4\ne2e4\n", illegal("e2e4")},
    {"UndoOnAnEmptyGameChangesNothing", {}, "force\nundo\ne2e4\ne2e4\n", illegal("e2e4")},
    {"SetboardAloneRestartsFromTheStart", {}, "force\ne2e4\nsetboard\nforce\ne2e4\n", ""},
    {"NewRestartsTheGame", {}, "force\ne2e4\nnew\nforce\ne2e4\n", ""},
    {"ArgumentsAreReplayedAtEveryNewGame", {"xboard"}, "new\n", Features + Features},
    {"ForceArgumentKeepsTheEngineQuiet", {"force"}, "e2e4\ne2e4\n", illegal("e2e4")},
    {"UndoDuringTheSearchTakesBackWithoutPlaying", {},
     SetStartBoard + "force\ne2e4\nst 60\ngo\nundo\nforce\ne2e4\ne2e4\n", illegal("e2e4")},
    {"RemoveDuringTheSearchTakesBackTwo", {},
     SetStartBoard + "force\ne2e4\ne7e5\nst 60\ngo\nremove\nforce\ne2e4\ne2e4\n", illegal("e2e4")},
    {"ForceDuringTheSearchPlaysNothing", {}, SetStartBoard + "st 60\ngo\nforce\ne2e4\ne2e4\n", illegal("e2e4")},
    {"QuitDuringTheSearchPlaysNothing", {}, SetStartBoard + "st 60\ngo\n", ""},
    {"SetboardArgumentSetsUpEveryGame", {"setboard 7k/4P3/8/8/8/8/8/K7 w - -"},
     "force\ne7e8q\nh8g8\nnew\nforce\ne7e8n\nh8g8\n", illegal("h8g8")},
    // xboard starts a game from a position this way: the moves after it are the game's own.
    {"SetboardKeepsForceMode", {},
     "new\nforce\nsetboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n" +
         lines({"f1b5", "a7a6", "b5a4", "g8f6", "e1g1", "f8e7", "f8e7"}),
     illegal("f8e7")},
    // A position whose moves would corrupt the board is refused; the game starts from the start
    // position instead, where a1a2 is illegal and e2e4 legal once.
    {"SetboardWithoutAWhiteKingIsRefused", {}, "setboard 4k3/8/8/8/8/8/8/8 w - -\n" + RefusedThenStart,
     Refused + illegal("a1a2") + illegal("e2e4")},
    {"SetboardOfAnEmptyBoardIsRefused", {}, "setboard 8/8/8/8/8/8/8/8 b - -\n" + RefusedThenStart,
     Refused + illegal("a1a2") + illegal("e2e4")},
    {"SetboardWithTwoKingsIsRefused", {}, "setboard 4k3/8/8/8/8/8/8/K3K3 w - -\n" + RefusedThenStart,
     Refused + illegal("a1a2") + illegal("e2e4")},
    {"SetboardWhereAKingCouldBeTakenIsRefused", {}, "setboard 4k3/8/8/8/8/8/8/4R1K1 w - -\nforce\ne1e8\n",
     Refused + illegal("e1e8")},
    {"SetboardWithAPawnOnTheLastRankIsRefused", {}, "setboard 4k2r/6K1/8/8/8/b7/8/7p b - -\n" + RefusedThenStart,
     Refused + illegal("a1a2") + illegal("e2e4")},
    {"SetboardWithThreeQueensIsPlayed", {}, "setboard 4k3/8/8/8/8/8/QQQ5/4K3 w - -\nforce\ne1e2\ne1e2\n",
     illegal("e1e2")},
    {"SetboardWithNinePawnsIsRefused", {}, "setboard 4k3/pppppppp/p7/8/8/8/8/4K3 w - -\n" + RefusedThenStart,
     Refused + illegal("a1a2") + illegal("e2e4")},
    {"SetboardWithMorePiecesThanPromotionsMakeIsRefused", {}, "setboard 4k3/nnnnnnnn/nnp5/8/8/8/8/4K3 w - -\n" + RefusedThenStart,
     Refused + illegal("a1a2") + illegal("e2e4")},
    {"EnPassantEvasionMayNotUncoverTheKing", {}, "setboard k7/b7/8/2pP4/3K4/8/8/8 w - c6 0 1\nforce\nd5c6\n",
     illegal("d5c6")},
    {"EnPassantEvasionWithNothingBehind", {}, "setboard k7/8/8/2pP4/3K4/8/8/8 w - c6 0 1\nforce\nd5c6\nd5c6\n",
     illegal("d5c6")},
};

class Transcripts : public testing::TestWithParam<std::tuple<std::string, Transcript>> {};

TEST_P(Transcripts, AnswerWithTheExactBytes) {
    const auto& [build, transcript] = GetParam();
    // The smallest table keeps each start cheap; the option is replayed and ignored as a line.
    std::vector<std::string> args{"hashsize=1"};
    args.insert(args.end(), transcript.args.begin(), transcript.args.end());
    EngineRun run = runEngineOnce(build, args, transcript.input + "quit\n", {{"NUMBER_OF_PROCESSORS", "2"}});
    EXPECT_EQ(afterBanner(run.output), transcript.expected);
    EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    AllBuilds, Transcripts, testing::Combine(testing::ValuesIn(allBuilds), testing::ValuesIn(transcripts)),
    caseName<Transcript>);

// The engine's own turn. "quit" may only follow once the answer is out: a line that
// arrives during the search stops it before the move is played.
struct GoCase {
    const char* name;
    std::string input;
    std::string expected;  // everything after the banner
};

const GoCase goCases[] = {
    {"PlaysTheOnlyLegalMove", "setboard 8/8/6P1/8/4b3/p1k5/P7/K7 w - -\ngo\n", "move g6g7  \r\n"},
    {"AnnouncesTheMateWhenMated", "setboard k7/1Q6/1K6/8/8/8/8/8 b - -\ngo\n", WhiteWins},
    {"AnnouncesTheDrawWhenStalemated", "setboard k7/8/1Q6/8/8/8/8/7K b - -\ngo\n", Draw},
    {"MovesAfterTheOpponentsMove", "setboard 8/8/6P1/8/4b3/p1k5/P7/K7 b - -\nc3b4\n", "move g6g7  \r\n"},
};

class EngineTurn : public testing::TestWithParam<std::tuple<std::string, GoCase>> {};

TEST_P(EngineTurn, AnswersBeforeTheNextLine) {
    const auto& [build, c] = GetParam();
    EngineProcess engine = startEngine(build, {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    sendText(engine, c.input);
    std::string output = readUntil(engine, c.expected);
    sendText(engine, "quit\n");
    output += readAll(engine);
    EXPECT_EQ(waitForExit(engine), 0);
    EXPECT_EQ(afterBanner(output), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    AllBuilds, EngineTurn, testing::Combine(testing::ValuesIn(allBuilds), testing::ValuesIn(goCases)),
    caseName<GoCase>);

// A move line in the six-character form, for answers whose move the test cannot know.
void expectMoveLine(const std::string& answer) {
    ASSERT_EQ(answer.size(), 13u) << answer;
    EXPECT_EQ(answer.substr(0, 5), "move ");
    EXPECT_EQ(answer.substr(9), "  \r\n");
    EXPECT_NE(answer.substr(5, 2), answer.substr(7, 2)) << answer;
}

class SearchInput : public testing::TestWithParam<std::string> {};

TEST_P(SearchInput, QuestionMarkPlaysTheBestMoveSoFar) {
    // A minute per move, so only the "?" can bring the answer inside the read's time.
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    sendText(engine, SetStartBoard + "st 60\ngo\n?\n");
    std::string answer = afterBanner(readUntil(engine, "\r\n", 15000));
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
    expectMoveLine(answer);
}

TEST_P(SearchInput, CastlingWordWhilePonderingIsTheOpponentsCastling) {
    // Black moves, then ponders on white's reply; the castling word must name white's castling
    // whatever position the pondering search has on the board at that moment. Each round is
    // taken back and played again: a wrong side shows in about half of them.
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    sendText(engine, "setboard r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3\nhard\nst 30\n");
    for (int round = 0; round < 3; ++round) {
        sendText(engine, "go\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sendText(engine, "?\n");
        std::string answer = readUntil(engine, "\r\n");
        if (round == 0) answer = afterBanner(answer);
        expectMoveLine(answer);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sendText(engine, "O-O\n?\n");
        expectMoveLine(readUntil(engine, "\r\n", 10000));
        sendText(engine, "force\nundo\nundo\nundo\n");
    }
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

TEST_P(SearchInput, PonderingEndsWithTheGameAsItWas) {
    EngineProcess engine = startEngine(GetParam(), {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    sendText(engine, SetStartBoard + "hard\nst 1\ne2e4\n");  // a new game forgets "st"
    std::string answer = afterBanner(readUntil(engine, "\r\n"));
    expectMoveLine(answer);
    // The engine now ponders on its expected reply; "force" stops it and takes that back.
    sendText(engine, "force\nundo\nundo\ne2e4\ne2e4\nxboard\n");
    EXPECT_EQ(readUntil(engine, Features), illegal("e2e4") + Features);
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

INSTANTIATE_TEST_SUITE_P(AllBuilds, SearchInput, testing::ValuesIn(allBuilds),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return buildTestName(info.param);
                         });

// Black has a bare king against queen, rook and pawns; white answers with pawn steps far from
// the black king, so that no position repeats and every score stays hopeless for the engine.
struct ResignCase {
    const char* name;
    std::string settings;
    bool resigns;
};

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class ResignRule : public testing::TestWithParam<ResignCase> {};

TEST_P(ResignRule, ResignsOnTheSixthHopelessMoveOnlyAgainstAHumanWithTime) {
    const ResignCase& c = GetParam();
    EngineProcess engine = startEngine("SP-x64-Active--Quillon", {"hashsize=1"});
    sendText(engine, "setboard 7k/8/8/8/8/8/PP6/KQR5 b - -\nsd 4\n" + c.settings + "go\n");
    std::string output = readUntil(engine, "\r\n");
    for (const char* reply : {"a2a3", "b2b3", "a3a4", "b3b4", "a4a5"}) {
        sendText(engine, std::string(reply) + "\n");
        output += readUntil(engine, "\r\n");
    }
    sendText(engine, "xboard\n");
    output = afterBanner(output + readUntil(engine, Features));
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);

    EXPECT_EQ(occurrences(output, "move "), 6u) << output;
    EXPECT_EQ(occurrences(output, "resign"), c.resigns ? 1u : 0u) << output;  // the sixth move only
    std::string ending = c.resigns ? "\r\nresign\r\n" + Features : "\r\n" + Features;
    ASSERT_GE(output.size(), ending.size());
    EXPECT_EQ(output.substr(output.size() - ending.size()), ending) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResignRule,
    testing::Values(ResignCase{"AgainstAHuman", "", true},
                    ResignCase{"NeverAgainstAComputer", "computer\n", false},
                    ResignCase{"NotWhenTheOpponentHasThirtySecondsLeft", "otim 3000\n", false},
                    ResignCase{"WhenTheOpponentHasMoreThanThirtySeconds", "otim 3001\n", true}),
    [](const testing::TestParamInfo<ResignCase>& info) { return std::string(info.param.name); });

// "st" and "sd" sent before "setboard" hold for the game it sets up; without them the engine
// would think for about ten seconds on its five-minute clock.
class LimitsAcrossSetboard : public testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(LimitsAcrossSetboard, HoldForTheGameSetUp) {
    const auto& [build, limit] = GetParam();
    EngineProcess engine = startEngine(build, {"hashsize=1"}, {{"NUMBER_OF_PROCESSORS", "2"}});
    sendText(engine, limit + "\nsetboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\ngo\n");
    std::string answer = afterBanner(readUntil(engine, "\r\n", 4000));
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
    expectMoveLine(answer);
}

INSTANTIATE_TEST_SUITE_P(AllBuilds, LimitsAcrossSetboard,
                         testing::Combine(testing::ValuesIn(allBuilds), testing::Values("st 1", "sd 4")),
                         [](const testing::TestParamInfo<std::tuple<std::string, std::string>>& info) {
                             std::string limit = std::get<1>(info.param);
                             return buildTestName(std::get<0>(info.param)) + "_" + limit.substr(0, 2);
                         });

TEST(CommandLoop, EngineAnswersAMoveEvenWhenNoIterationRuns) {
    // A depth limit of 1 runs no iteration; the interface still gets a real move.
    EngineProcess engine = startEngine("SP-x64-Active--Quillon", {"hashsize=1"});
    sendText(engine, SetStartBoard + "sd 1\ngo\n");
    std::string answer = afterBanner(readUntil(engine, "\r\n"));
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
    expectMoveLine(answer);
}

}  // namespace
