// The six engine programs started for real: banner bytes, orderly ends, and the refusal to
// start with more threads than processors.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/processHarness.h"

namespace {

// Starts the engine programs as separate processes and checks their output and exit code.
// expectedBanner builds the three lines that a build must print, and the tests of
// ProcessFrameBuild compare the whole output with it, once after quit and once with empty input.
// ProcessFrameRefusal covers the starts that end with an error in place of a banner. The processor
// count is passed through the environment, where nullptr leaves the variable unset, so most
// results do not depend on the machine.
const std::string NoticeClause = " - free chess engine by the Quillon developers";
const std::string NoticeLine = "Quillon comes with no warranty; use it at your own risk.\n";
const std::string NotEnoughProcessors = "error: not enough cores/processors\r\n";

struct BannerCase {
    std::string build;
    std::string featureLine;
};

// NUMBER_OF_PROCESSORS is fixed at 4 so that the MP thread count does not depend on the machine.
std::string expectedBanner(const std::string& build, const std::string& featureLine) {
    // The first two letters of the build name decide: only MP builds name a thread count, and the
    // 4 in the text is the processor count that the callers set.
    bool multiThreaded = build.compare(0, 2, "MP") == 0;
    std::string first = multiThreaded
        ? "Quillon: 5.4A (NAM 035, 1500, for 64-bit architecture, 4 threads)"
        : "Quillon: 5.4A (NAM 035, 1500, for 64-bit architecture)";
    return first + NoticeClause + "\n" + featureLine + "\n" + NoticeLine;
}

class ProcessFrameBuild : public testing::TestWithParam<BannerCase> {};

TEST_P(ProcessFrameBuild, PrintsItsBannerAndEndsWithZeroOnQuit) {
    const BannerCase& c = GetParam();
    EngineRun run = runEngineOnce(c.build, {}, "quit\n", {{"NUMBER_OF_PROCESSORS", "4"}});
    EXPECT_EQ(run.output, expectedBanner(c.build, c.featureLine));
    EXPECT_EQ(run.exitCode, 0);
}

TEST_P(ProcessFrameBuild, EndsInOrderAtEndOfInput) {
    const BannerCase& c = GetParam();
    // With no quit sent, the end of input alone must stop the program, with the same output and
    // exit code as an orderly quit.
    EngineRun run = runEngineOnce(c.build, {}, "", {{"NUMBER_OF_PROCESSORS", "4"}});
    EXPECT_EQ(run.output, expectedBanner(c.build, c.featureLine));
    EXPECT_EQ(run.exitCode, 0);
}

// The test names go through buildTestName because googletest allows no hyphens in them, and the
// build names contain several.
INSTANTIATE_TEST_SUITE_P(
    AllBuilds, ProcessFrameBuild,
    testing::Values(BannerCase{"MP-x64-Active--Quillon", "Quillon: une ueh ars ans uml"},
                    BannerCase{"SP-x64-Active--Quillon", "Quillon: une ueh uml"},
                    BannerCase{"MP-x64-Passive-Quillon", "Quillon: ueh ars ans uml"},
                    BannerCase{"MP-x64-Inert---Quillon", "Quillon: uie pid sco lme ueh ars ans uml"},
                    BannerCase{"SP-x64-Passive-Quillon", "Quillon: ueh uml"},
                    BannerCase{"SP-x64-Inert---Quillon", "Quillon: uie pid sco lme ueh uml"}),
    [](const testing::TestParamInfo<BannerCase>& info) { return buildTestName(info.param.build); });

TEST(ProcessFrame, MpBannerShowsTheThreadsAsked) {
    // Three threads on eight processors: the banner must follow the option and not the processor
    // count.
    EngineRun run = runEngineOnce("MP-x64-Inert---Quillon", {"threads=3"}, "quit\n",
                                  {{"NUMBER_OF_PROCESSORS", "8"}});
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')),
              "Quillon: 5.4A (NAM 035, 1500, for 64-bit architecture, 3 threads)" + NoticeClause);
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    const char* processors;  // nullptr: the variable is not set
};

class ProcessFrameRefusal : public testing::TestWithParam<RefusalCase> {};

// The whole output is compared, so a banner printed before the error would fail the test. The exit
// code is 0 even though the program refuses to run.
TEST_P(ProcessFrameRefusal, MpBuildPrintsOnlyTheErrorAndExitsWithZero) {
    const RefusalCase& c = GetParam();
    for (const char* build : {"MP-x64-Active--Quillon", "MP-x64-Passive-Quillon"}) {
        EngineRun run = runEngineOnce(build, c.args, "quit\n", {{"NUMBER_OF_PROCESSORS", c.processors}});
        EXPECT_EQ(run.output, NotEnoughProcessors) << build;
        EXPECT_EQ(run.exitCode, 0) << build;
    }
}

// A count of 128 is refused without any thread option, and a count of 1 even with threads=1. The
// case with 99 threads leaves the variable unset and so relies on a machine with fewer than 99
// processors online. The last case shows that an option is still read after another argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessFrameRefusal,
    testing::Values(RefusalCase{"SixteenThreadsOnEight", {"threads=16"}, "8"},
                    RefusalCase{"ThreeCharacterProcessorCount", {}, "128"},
                    RefusalCase{"OneProcessorEvenWithOneThread", {"threads=1"}, "1"},
                    RefusalCase{"MoreThreadsThanOnlineProcessors", {"threads=99"}, nullptr},
                    RefusalCase{"OptionAfterACommand", {"post", "threads=16"}, "2"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(ProcessFrame, SpBuildIgnoresThreadsAndProcessorCount) {
    // The MP builds refuse each of these two settings, while the SP build must print its usual
    // banner, which names no threads.
    EngineRun run = runEngineOnce("SP-x64-Inert---Quillon", {"threads=16"}, "quit\n",
                                  {{"NUMBER_OF_PROCESSORS", "128"}});
    EXPECT_EQ(run.output, expectedBanner("SP-x64-Inert---Quillon", "Quillon: uie pid sco lme ueh uml"));
    EXPECT_EQ(run.exitCode, 0);
}

TEST(ProcessFrame, MpBuildRunsOnTheOnlineProcessorsWhenTheVariableIsMissing) {
    // This machine has at least two processors, so the default thread count fits.
    EngineRun run = runEngineOnce("MP-x64-Active--Quillon", {}, "quit\n", {{"NUMBER_OF_PROCESSORS", nullptr}});
    // Only the first 24 characters are compared, up to the blank after "035,", because the thread
    // count further on depends on the machine.
    EXPECT_EQ(run.output.compare(0, 24, "Quillon: 5.4A (NAM 035, "), 0) << run.output;
    EXPECT_EQ(run.exitCode, 0);
}

// xboard interrupts engines with SIGINT unless they refuse it by a feature, which this engine
// does not announce; the interrupt must not end it.
TEST(ProcessFrame, SurvivesTheInterfacesInterruptSignal) {
    EngineProcess engine = startEngine("SP-x64-Active--Quillon", {});
    // Waiting for the first line makes sure that the program is running before the signal is sent.
    // The answer to xboard afterwards shows that it still reads commands.
    readUntil(engine, "\n", 5000);
    kill(engine.pid, SIGINT);
    sendText(engine, "xboard\n");
    EXPECT_NE(readUntil(engine, "feature done=1\r\n", 5000).find("feature done=1"), std::string::npos);
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine, 5000), 0);
}

}  // namespace
