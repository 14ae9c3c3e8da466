// The input poll and the reader on a pipe in place of standard input: nothing waiting,
// bytes waiting, and the writer gone with and without bytes left.
#include "platform/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class Console : public testing::Test {
protected:
    void SetUp() override {
        savedInput = dup(0);
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_EQ(dup2(ends[0], 0), 0);
        close(ends[0]);
    }
    void TearDown() override {
        if (ends[1] >= 0) close(ends[1]);
        dup2(savedInput, 0);
        close(savedInput);
    }
    void closeWriter() {
        close(ends[1]);
        ends[1] = -1;
    }
    int savedInput = -1;
    int ends[2] = {-1, -1};
};

TEST_F(Console, PollSeesBytesOnlyWhenTheyAreThere) {
    EXPECT_EQ(inputWaiting(), 0);
    ASSERT_EQ(write(ends[1], "go\n", 3), 3);
    EXPECT_GT(inputWaiting(), 0);
    char buffer[8];
    EXPECT_EQ(readInput(buffer, 1), 1);
    EXPECT_GT(inputWaiting(), 0);  // two bytes still waiting
    EXPECT_EQ(readInput(buffer, 8), 2);
    EXPECT_EQ(inputWaiting(), 0);
}

TEST_F(Console, ClosedWriterWithBytesLeftStillDeliversThem) {
    ASSERT_EQ(write(ends[1], "quit\n", 5), 5);
    closeWriter();
    EXPECT_GT(inputWaiting(), 0);
    char buffer[8];
    EXPECT_EQ(readInput(buffer, 8), 5);
    EXPECT_LT(inputWaiting(), 0);  // now only the end is left: a broken input
    EXPECT_EQ(readInput(buffer, 8), 0);
}

TEST_F(Console, ClosedWriterWithoutBytesIsABrokenInput) {
    closeWriter();
    EXPECT_LT(inputWaiting(), 0);
    EXPECT_FALSE(stdinIsConsole());
}

}  // namespace
