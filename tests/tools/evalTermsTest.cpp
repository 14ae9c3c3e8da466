// The developer tool's eval --terms for the Passive and Inert evaluations: the listed terms add
// up to the sums, the sums blend to the listed value, and that value is what eval prints.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/buildConfig.h"
#include "tools/commands.h"

namespace {

// Runs the eval command inside the test process and checks its printed numbers against each other.
// Each position is evaluated twice, once plain and once with --terms; rowsOf turns the second
// output into rows of integers by name. The final row must equal the plain value in every style.
// The Passive and Inert branches, chosen at compile time, also rebuild the sums from the terms and
// then the blended value from the sums.
std::string runEval(std::vector<std::string> args) {
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must not change until the command
    // returns.
    for (std::string& arg : args) argv.push_back(arg.data());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(evalCommand(int(argv.size()), argv.data()), 0);
    std::fflush(nullptr);
    return ::testing::internal::GetCapturedStdout();
}

// Each listed row's numbers by name; the rows of the Inert listing's walk section are prefixed
// "walk.".
std::map<std::string, std::vector<int>> rowsOf(const std::string& text) {
    std::map<std::string, std::vector<int>> rows;
    std::istringstream lines(text);
    std::string prefix;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        // A blank line leaves the name empty and gives no numbers, so it adds no row.
        words >> name;
        if (name == "walk") prefix = "walk.";
        if (name == "kingDanger" || name == "sums") prefix = "";
        std::vector<int> values;
        // Reading stops at the first word that is not an integer, so a heading made of words alone
        // adds no row.
        for (int value; words >> value;) values.push_back(value);
        // A later row of the same name replaces the earlier one; the prefix keeps the walk's pawns
        // or passers apart from rows outside it.
        if (!values.empty()) rows[prefix + name] = values;
    }
    return rows;
}

const char* const positions[] = {
    "r1bqk2r/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2QK2R b KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "6k1/5ppp/8/3P4/8/8/5PPP/3R2K1 w - -",
};

TEST(EvalTerms, TermsAddUpAndBlendToTheValueEvalPrints) {
    for (const char* fen : positions) {
        const std::string plain = runEval({fen});
        auto rows = rowsOf(runEval({"--terms", fen}));
        // A missing row comes back as an empty vector, on which at(0) throws, so a renamed term
        // fails the test instead of counting as 0.
        ASSERT_EQ(rows["final"].at(0), std::stoi(plain)) << fen;
        if constexpr (EvalStyle == Style::Passive) {
            int mg = 0, eg = 0;
            for (const char* name : {"material", "pieceSquares", "pawns", "tempo", "patterns", "passers", "knights",
                                     "bishops", "rooks", "queens", "kingSafety"}) {
                mg += rows[name].at(0);
                eg += rows[name].at(1);
            }
            ASSERT_EQ(rows["sums"], (std::vector<int>{mg, eg})) << fen;
            const int phase = rows["phase256"].at(0);
            // Phase 0 gives mg and 256 gives eg: mg 100, eg 40, phase 64 gives (-3840 + 25600) >>
            // 8 = 85. The shift rounds negative values down, where a division would round towards
            // zero.
            EXPECT_EQ(rows["interpolated"].at(0), ((eg - mg) * phase + mg * 256) >> 8) << fen;
        } else if constexpr (EvalStyle == Style::Inert) {
            int walkA = 0, walkB = 0;
            for (const char* name : {"walk.pawns", "walk.knights", "walk.bishops", "walk.rooks", "walk.queens",
                                     "walk.passers"}) {
                walkA += rows[name].at(0);
                walkB += rows[name].at(1);
            }
            const int material = rows["material"].at(0);
            // The walk is halved once, after adding up: terms 3 and 5 give 4, while halving each
            // first would give 3.
            const int A = material + rows["pieceSquares"].at(0) + rows["kingSafety"].at(0) + rows["patterns"].at(0) +
                          walkA / 2;
            const int B = material + rows["pieceSquares"].at(1) + rows["patterns"].at(1) + walkB / 2;
            ASSERT_EQ(rows["sums"], (std::vector<int>{A, B})) << fen;
            const int p = rows["phase"].at(0);
            // With A 3200, B 1600 and p 12 this is 57600 / 768 + 3 = 78; p 24 leaves only A, p 0
            // only B.
            EXPECT_EQ(rows["whiteView"].at(0), ((24 - p) * B + p * A) / 768 + 3) << fen;
        }
    }
}

}  // namespace
