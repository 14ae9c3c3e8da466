// The command-line text rebuilt from argv must split back into the same arguments under the
// engine's own splitting rules, and must stay inside its buffer.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/frontend/commandLine.h"

namespace {

using Args = std::vector<std::string>;

// Takes the arguments by value because argv needs writable strings. The pieces are copied into the
// result before the local text buffer goes away.
Args roundTrip(Args args) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    char text[CommandLineBytes];
    commandLineText(int(argv.size()), argv.data(), text, sizeof text);
    char* split[MaxArguments];
    int count = splitCommandLine(text, split);
    return Args(split, split + count);
}

// The hard cases are the empty argument, which vanishes unless it is quoted, blanks and tabs
// inside an argument, and quotes at its start, which the splitter could take for an opening one.
TEST(Process, CommandLineTextSplitsBackIntoTheSameArguments) {
    const Args cases[] = {
        {"/bin/quillon"},
        {"/bin/quillon", "post", "hashsize=8"},
        {"/bin/quillon", "sd 8", "go"},
        {"/bin/quillon", "setboard 8/8/8/8/8/8/8/8 w - -", "force"},
        {"/bin/quillon", "", "post"},
        {"/bin/quillon", "tab\tinside"},
        {"/bin/quillon", "it's"},
        {"/bin/quillon", "say \"hi there\""},
        {"/bin/quillon", "'quoted"},
        {"/bin/quillon", "\"quoted"},
        {"/bin/quillon", "caf\xc3\xa9 au lait"},
    };
    // The program name is the same in each case, so the last argument labels a failure.
    for (const auto& args : cases) EXPECT_EQ(roundTrip(args), args) << args.back();
}

TEST(Process, CommandLineTextStaysInsideItsBuffer) {
    std::string longArgument(2000, 'x');
    char* argv[] = {const_cast<char*>("quillon"), longArgument.data()};
    char text[64];
    std::memset(text, '#', sizeof text);
    // The function is told of 32 bytes while the array has 64, so the upper half serves as a
    // guard: the text must be cut to 31 characters and a zero, with each later # intact.
    commandLineText(2, argv, text, 32);
    EXPECT_EQ(std::strlen(text), 31u);
    for (size_t i = 32; i < sizeof text; ++i) EXPECT_EQ(text[i], '#') << i;
}

// The value 128 needs four bytes with its zero. A size of 3 must fail and leave the buffer
// untouched rather than deliver a shortened number, and an unset variable fails too.
TEST(Process, EnvironmentValueNeedsRoomForTheZero) {
    setenv("QUILLON_TEST_VALUE", "128", 1);
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_FALSE(environmentValue("QUILLON_TEST_VALUE", buffer, 3));
    EXPECT_EQ(buffer[0], '#');
    EXPECT_TRUE(environmentValue("QUILLON_TEST_VALUE", buffer, 4));
    EXPECT_STREQ(buffer, "128");
    unsetenv("QUILLON_TEST_VALUE");
    EXPECT_FALSE(environmentValue("QUILLON_TEST_VALUE", buffer, 4));
}

}  // namespace
