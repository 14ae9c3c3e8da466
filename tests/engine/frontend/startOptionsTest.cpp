// Start-up options: defaults, ranges, the processor count and the MP refusal.
#include "engine/frontend/startOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds small command lines to the start-up option reader and compares the five resulting fields
// with a table. A row goes through readFrom, which builds an argv, turns the processor text into a
// count and passes both on with the MP or SP choice. The last test checks the processor count
// reader alone, because its 0 for unusable text is what makes an MP row fail.
struct OptionCase {
    const char* name;
    std::vector<std::string> args;  // after the program path
    const char* processorText;
    bool multiThreaded;
    StartOptions expected;
};

StartOptions readFrom(const OptionCase& c) {
    std::vector<std::string> store{"quillon"};
    store.insert(store.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in store, so they are taken by reference and after the
    // last insert; a later insert could move the strings and leave argv dangling.
    for (auto& arg : store) argv.push_back(arg.data());
    return readStartOptions(int(argv.size()), argv.data(), processorCountFromText(c.processorText),
                            c.multiThreaded);
}

TEST(StartOptions, ReadsAndClampsTheOptions) {
    // The processor check looks at more than the final thread number: threads=16 on "8" gives 8
    // threads and still fails, while the same request on "16" passes with 8. With threads=1 on "1"
    // the number is raised to 2, which one processor cannot serve.
    const OptionCase cases[] = {
        {"MpDefaultsOnEightProcessors", {}, "8", true, {6, 8, 1, 1, true}},
        {"OneThreadIsRaisedToTwo", {"threads=1"}, "4", true, {6, 2, 1, 1, true}},
        {"SixteenThreadsOnEightProcessorsFail", {"threads=16"}, "8", true, {6, 8, 1, 1, false}},
        {"SixteenThreadsOnSixteenRunEight", {"threads=16"}, "16", true, {6, 8, 1, 1, true}},
        {"ThreeCharacterProcessorCountFails", {}, "128", true, {6, 2, 1, 1, false}},
        {"OneProcessorFailsEvenWithOneThread", {"threads=1"}, "1", true, {6, 2, 1, 1, false}},
        {"ThreadsReadAsFarAsTheDigits", {"threads=4x"}, "8", true, {6, 4, 1, 1, true}},
        {"EmptyHashsizeIsRaisedToOne", {"hashsize="}, "8", true, {1, 8, 1, 1, true}},
        {"HashsizeZeroIsOne", {"hashsize=0"}, "8", true, {1, 8, 1, 1, true}},
        {"NegativeHashsizeIsOne", {"hashsize=-3"}, "8", true, {1, 8, 1, 1, true}},
        {"HashsizeAboveTwelveIsTwelve", {"hashsize=20"}, "8", true, {12, 8, 1, 1, true}},
        {"LaterOccurrenceWins", {"hashsize=3", "post", "hashsize=9"}, "8", true, {9, 8, 1, 1, true}},
        {"SplitSwitches", {"splitroot=0", "splitnodes=-2"}, "4", true, {6, 4, 0, -2, true}},
        {"UnknownArgumentsAreKeptQuietly", {"post", "threads", "hashsize 9"}, "2", true, {6, 2, 1, 1, true}},
        {"SpKnowsHashsizeAlone", {"threads=16", "hashsize=8", "splitroot=0"}, "128", false, {8, 1, 1, 1, true}},
        {"SpClampsHashsize", {"hashsize=-1"}, "", false, {1, 1, 1, 1, true}},
    };
    for (const auto& c : cases) {
        StartOptions got = readFrom(c);
        EXPECT_EQ(got.hashsize, c.expected.hashsize) << c.name;
        EXPECT_EQ(got.threads, c.expected.threads) << c.name;
        EXPECT_EQ(got.splitRoot, c.expected.splitRoot) << c.name;
        EXPECT_EQ(got.splitNodes, c.expected.splitNodes) << c.name;
        EXPECT_EQ(got.enoughProcessors, c.expected.enoughProcessors) << c.name;
    }
}

// "128" must give 0 and not a shortened 12.
TEST(StartOptions, ProcessorTextFitsOnlyWithTwoCharacters) {
    EXPECT_EQ(processorCountFromText("8"), 8);
    EXPECT_EQ(processorCountFromText("16"), 16);
    EXPECT_EQ(processorCountFromText("128"), 0);
    EXPECT_EQ(processorCountFromText(""), 0);
    EXPECT_EQ(processorCountFromText("4x"), 4);
}

}  // namespace
