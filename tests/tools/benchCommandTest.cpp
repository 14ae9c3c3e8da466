// The developer tool's bench: the same binary gives the same node total every run, prints a
// line per position, and refuses bad depths.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/processHarness.h"

namespace {

using ToolRun = CommandRun;

ToolRun runTool(const std::string& arguments) {
    CommandRun run = runCommand(std::string(QUILLON_BIN_DIR) + "/quillon-tool-active " + arguments + " 2>&1");
    EXPECT_GE(run.exitCode, 0) << arguments;
    return run;
}

std::string nodeTotal(const std::string& output) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(output, match, std::regex("\nnodes ([0-9]+) time_ms [0-9]+ nps [0-9]+\n$")))
        << output;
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
    EXPECT_NE(nodeTotal(first.output), nodeTotal(runTool("bench 6").output));
}

TEST(BenchCommand, RefusesBadDepths) {
    for (const char* arguments : {"bench 0", "bench x", "bench 41", "bench 3 4", "bench -2"}) {
        ToolRun run = runTool(arguments);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_NE(run.output.find("bench:"), std::string::npos) << arguments;
    }
}

}  // namespace
