// The developer tool's bench: the same binary gives the same node total every run, prints a
// line per position, and refuses bad depths.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/processHarness.h"

namespace {

using ToolRun = CommandRun;

// Standard error is folded into the output because the refusal tests look there for the "bench:"
// message. The exit code check catches a tool ended by a signal: its -1 would otherwise pass as a
// refusal.
ToolRun runTool(const std::string& arguments, const std::string& tool = "quillon-tool-active") {
    CommandRun run = runCommand(std::string(QUILLON_BIN_DIR) + "/" + tool + " " + arguments + " 2>&1");
    EXPECT_GE(run.exitCode, 0) << arguments;
    return run;
}

std::string nodeTotal(const std::string& output) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(output, match, std::regex("\nnodes ([0-9]+) time_ms [0-9]+ nps [0-9]+\n$")))
        << output;
    // Without a match there is no group 1 to read. Two empty answers would compare equal, but the
    // check above has already failed the test.
    return match.size() > 1 ? match[1].str() : "";
}

TEST(BenchCommand, SameTotalEveryRun) {
    ToolRun first = runTool("bench 5");
    ToolRun second = runTool("bench 5");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(nodeTotal(first.output), nodeTotal(second.output));
    std::regex positionLine("position +[0-9]+ nodes +[0-9]+ ");
    auto lines = std::distance(std::sregex_iterator(first.output.begin(), first.output.end(), positionLine),
                               std::sregex_iterator());
    EXPECT_GE(lines, 20);
    // A deeper search must change the total, which shows that the depth argument has an effect.
    EXPECT_NE(nodeTotal(first.output), nodeTotal(runTool("bench 6").output));
}

TEST(BenchCommand, RefusesBadDepths) {
    for (const char* arguments : {"bench 0", "bench x", "bench 41", "bench 3 4", "bench -2"}) {
        ToolRun run = runTool(arguments);
        EXPECT_NE(run.exitCode, 0) << arguments;
        // The message is needed as well as the code, since the shell also answers non-zero for a
        // program it cannot find.
        EXPECT_NE(run.output.find("bench:"), std::string::npos) << arguments;
    }
}

// Nodes and best move of each position line, in order.
std::vector<std::string> positionResults(const std::string& output) {
    std::vector<std::string> results;
    std::regex positionLine("position +[0-9]+ nodes +([0-9]+) move (\\S+) ");
    // The iterator keeps a pointer to the regex and positions in the text, so both must outlive
    // the loop.
    for (auto it = std::sregex_iterator(output.begin(), output.end(), positionLine); it != std::sregex_iterator();
         ++it) {
        // A line with "nodes 1200 move e2e4 " becomes "1200 e2e4", leaving out whatever follows
        // the move.
        results.push_back((*it)[1].str() + " " + (*it)[2].str());
    }
    return results;
}

TEST(BenchCommand, MultiThreadedWithoutSplitsSearchesAsTheSingleThreaded) {
    // Helpers spinning but never recruited: thread 0 alone, the same tree as the SP build.
    ToolRun single = runTool("bench 6");
    ToolRun multi = runTool("bench 6 threads=2 splitroot=0 splitnodes=0", "quillon-tool-active-mp");
    ASSERT_EQ(single.exitCode, 0) << single.output;
    ASSERT_EQ(multi.exitCode, 0) << multi.output;
    std::vector<std::string> expected = positionResults(single.output);
    // Guards the next comparison: two empty lists would be equal too.
    EXPECT_GE(expected.size(), 20u);
    EXPECT_EQ(positionResults(multi.output), expected);
    EXPECT_EQ(nodeTotal(multi.output), nodeTotal(single.output));
}

TEST(BenchCommand, ThreadOptionsOnlyInTheMultiThreadedToolAndInRange) {
    // The values lie outside their ranges or are no numbers; the last case has a second depth
    // before an otherwise valid option.
    for (const char* arguments : {"bench 3 threads=0", "bench 3 threads=9", "bench threads=x",
                                  "bench 3 splitroot=2", "bench 3 4 threads=2"}) {
        ToolRun run = runTool(arguments, "quillon-tool-active-mp");
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_NE(run.output.find("bench:"), std::string::npos) << arguments;
    }
    ToolRun run = runTool("bench 3 threads=2");
    EXPECT_NE(run.exitCode, 0) << "the SP tool knows no thread options";
}

}  // namespace
