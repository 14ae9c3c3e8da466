// The developer tool's perft command: its output lines, FEN given as one or several words,
// and the refusal of bad arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/commands.h"

namespace {

// Runs the perft command inside the test process and checks its exit code and both output streams.
// runPerft passes the arguments without a program name, so the depth comes first, and collects the
// results in a PerftRun. Two tests cover accepted input, and the last requires that refused input
// gives code 2, a message and no standard output.
struct PerftRun {
    int exitCode;
    std::string out;
    std::string err;
};

PerftRun runPerft(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int exitCode = perftCommand(int(argv.size()), argv.data());
    std::fflush(nullptr);
    PerftRun run{exitCode, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
    return run;
}

TEST(PerftCommand, PrintsEachRootMoveThenTheTotal) {
    // After the depth, the FEN arrives as six separate words, as an unquoted command line would
    // deliver it.
    const PerftRun run = runPerft({"2", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w", "KQkq", "-", "0", "1"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // Two lines of nine characters each; comparing from the start also fixes the order of the
    // moves.
    EXPECT_EQ(run.out.substr(0, 18), "b1a3: 20\nb1c3: 20\n");
    // The leading newline ties the match to the start of a line.
    EXPECT_NE(run.out.find("\ne2e4: 20\n"), std::string::npos);
    // Twenty first moves with twenty replies each make 400. Output shorter than ten characters
    // would make substr throw, which also fails the test.
    EXPECT_EQ(run.out.substr(run.out.size() - 10), "nodes 400\n");
}

TEST(PerftCommand, OneQuotedFenAndPromotionsAsLetters) {
    const PerftRun run = runPerft({"1", "8/P7/8/8/8/8/8/K6k w - -"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* line : {"a7a8q: 1\n", "a7a8r: 1\n", "a7a8b: 1\n", "a7a8n: 1\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    EXPECT_EQ(run.out.substr(run.out.size() - 8), "nodes 7\n");  // four promotions, three king moves
}

TEST(PerftCommand, RefusesBadDepthMissingFenOrUncountablePositions) {
    // The depths include zero, trailing letters and a number too large for a long. The last five
    // positions have, in turn, no black king, two white kings, the side not to move in check, a
    // pawn on the last rank and nine black pawns.
    const std::vector<std::vector<std::string>> bad = {
        {}, {"0", "8/8/8/8/8/8/8/K6k w - -"}, {"-1", "8/8/8/8/8/8/8/K6k w - -"},
        {"x", "8/8/8/8/8/8/8/K6k w - -"}, {"3x", "8/8/8/8/8/8/8/K6k w - -"}, {"", "8/8/8/8/8/8/8/K6k w - -"},
        {"99999999999999999999", "8/8/8/8/8/8/8/K6k w - -"}, {"2"}, {"2", "  ", ""},
        {"1", "8/8/8/8/8/8/8/K7 w - -"}, {"1", "8/8/8/8/8/8/8/KK5k w - -"}, {"1", "7k/8/8/8/8/8/8/K6R w - -"},
        {"1", "P6k/8/8/8/8/8/8/K7 w - -"}, {"1", "7k/8/pppppppp/p7/8/8/8/K7 w - -"},
    };
    for (const auto& args : bad) {
        const PerftRun run = runPerft(args);
        EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("perft: "), std::string::npos);
    }
}

}  // namespace
