// The developer tool's eval command: one integer as a search from the position would see it,
// the term breakdown adding up to it, and the refusal of bad positions.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/eval/active/evalTerms.h"
#include "engine/frontend/gameRecord.h"
#include "tests/engine/eval/active/evalTestSupport.h"
#include "tools/commands.h"

namespace {

struct EvalRun {
    int exitCode;
    std::string out;
    std::string err;
};

EvalRun runEval(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int exitCode = evalCommand(int(argv.size()), argv.data());
    std::fflush(nullptr);
    return EvalRun{exitCode, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
}

std::string lastLine(const std::string& text) {
    std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

// Locked pawns cost the side to move 40 against a human: the command must not inherit a
// computer opponent from earlier state.
constexpr const char* lockedPawns = "4k3/6pp/8/pppp4/PPPP4/8/6PP/4K3 w - -";

TEST(EvalCommand, PrintsTheScoreAsASearchFromThePositionSeesIt) {
    for (const char* fen : {StartPositionText, lockedPawns, "r1bqk2r/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2QK2R b KQkq -"}) {
        int expected = evalTest::termsOf(fen).final;
        gameRecord.modeFlags |= computerOpponent;
        EvalRun run = runEval({fen});
        EXPECT_EQ(run.exitCode, 0) << fen;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(lastLine(run.out), std::to_string(expected)) << fen;
    }
}

TEST(EvalCommand, FenMayComeAsSeveralWords) {
    EvalRun joined = runEval({"4k3/8/8/8/8/8/4P3/4K3 b - -"});
    EvalRun words = runEval({"4k3/8/8/8/8/8/4P3/4K3", "b", "-", "-"});
    EXPECT_EQ(words.exitCode, 0);
    EXPECT_EQ(words.out, joined.out);
    EXPECT_LT(std::stoi(lastLine(words.out)), 0);  // Black's view of White's extra pawn
}

TEST(EvalCommand, TermsAddUpToTheFinalValue) {
    const char* fen = "r1bqk2r/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2QK2R b KQkq -";
    EvalRun plain = runEval({fen});
    EvalRun terms = runEval({"--terms", fen});
    EXPECT_EQ(terms.exitCode, 0);
    EXPECT_EQ(lastLine(terms.out), "final           " + std::string(6 - lastLine(plain.out).size(), ' ') + lastLine(plain.out));
    std::istringstream lines(terms.out);
    std::string name;
    int sum = 0, whiteView = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        int value = 0;
        words >> name;
        if (name == "path" || name == "canWin" || name == "shelterIndex" || name == "attackPoints" || name == "final")
            continue;
        ASSERT_TRUE(words >> value) << line;
        if (name == "whiteView") whiteView = value;
        else sum += value;
    }
    EXPECT_EQ(sum, whiteView);
    EXPECT_EQ(-whiteView, std::stoi(lastLine(plain.out)));  // Black to move, no fifty-move clock
}

TEST(EvalCommand, RefusesMissingOrKinglessPositionsAndImpossibleMaterial) {
    const std::vector<std::vector<std::string>> bad = {
        {}, {""}, {"  "}, {"--terms"}, {"8/8/8/8/8/8/8/8 w - -"}, {"4k3/8/8/8/8/8/8/8 w - -"},
        {"4k3/8/8/8/8/8/8/4KK2 w - -"}, {"8/8/8/8/8/8/8/4K3 w - -"},
        // Material no game reaches, beyond the evaluation's tables.
        {"P3k3/8/8/8/8/8/8/4K3 w - -"}, {"--terms", "4k3/pppppppp/pppppppp/8/8/8/8/4K3 w - -"},
    };
    for (const auto& args : bad) {
        EvalRun run = runEval(args);
        EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("eval: "), std::string::npos);
    }
}

}  // namespace
