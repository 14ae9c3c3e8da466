// The input poll and the reader on a pipe in place of standard input: nothing waiting,
// bytes waiting, and the writer gone with and without bytes left.
#include "platform/console.h"

#include <gtest/gtest.h>

#include "tests/support/processHarness.h"

namespace {

class Console : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(redirectInputToPipe(input)); }
    void TearDown() override { restoreInput(input); }
    void closeWriter() { closePipeWriter(input); }
    InputPipe input;
};

TEST_F(Console, PollSeesBytesOnlyWhenTheyAreThere) {
    EXPECT_EQ(inputWaiting(), 0);
    ASSERT_TRUE(writeToPipe(input, "go\n"));
    EXPECT_GT(inputWaiting(), 0);
    char buffer[8];
    EXPECT_EQ(readInput(buffer, 1), 1);
    EXPECT_GT(inputWaiting(), 0);  // two bytes still waiting
    EXPECT_EQ(readInput(buffer, 8), 2);
    EXPECT_EQ(inputWaiting(), 0);
}

TEST_F(Console, ClosedWriterWithBytesLeftStillDeliversThem) {
    ASSERT_TRUE(writeToPipe(input, "quit\n"));
    closeWriter();
    EXPECT_GT(inputWaiting(), 0);
    char buffer[8];
    EXPECT_EQ(readInput(buffer, 8), 5);
    EXPECT_LT(inputWaiting(), 0);  // now only the end is left: a broken input
    EXPECT_EQ(readInput(buffer, 8), 0);
}

TEST_F(Console, WaitForInputEndsWhenBytesArriveOrTheWriterGoes) {
    EXPECT_FALSE(waitForInput(20));
    ASSERT_TRUE(writeToPipe(input, "go\n"));
    EXPECT_TRUE(waitForInput(10000));
    char buffer[8];
    EXPECT_EQ(readInput(buffer, 8), 3);
    EXPECT_FALSE(waitForInput(0));
    closeWriter();
    EXPECT_TRUE(waitForInput(10000));  // the end is news too: the reader must look
}

TEST_F(Console, ClosedWriterWithoutBytesIsABrokenInput) {
    closeWriter();
    EXPECT_LT(inputWaiting(), 0);
    EXPECT_FALSE(stdinIsConsole());
}

}  // namespace
