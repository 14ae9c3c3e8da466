// Splitting the command-line text into arguments.
#include "engine/frontend/commandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the splitter on a private writable copy of `text`. The strings are built from `argv` before
// the buffer goes out of scope, so the result stays valid after the return.
std::vector<std::string> split(const std::string& text) {
    char buffer[CommandLineBytes] = {};
    // `copy` adds no terminator; the zero-filled buffer supplies it, as its last byte is never
    // written. Longer text is cut.
    text.copy(buffer, CommandLineBytes - 1);
    char* argv[MaxArguments];
    int argc = splitCommandLine(buffer, argv);
    return std::vector<std::string>(argv, argv + argc);
}

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsByTheTextsOwnRules) {
    const struct {
        const char* text;
        Args args;
    } cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"quillon", {"quillon"}},
        {"quillon post hashsize=8", {"quillon", "post", "hashsize=8"}},
        {"quillon \"post\"", {"quillon", "post"}},
        {"quillon 'sd 8' go", {"quillon", "sd 8", "go"}},
        {"quillon \"setboard 8/8/8/8/8/8/8/8 w - -\" force",
         {"quillon", "setboard 8/8/8/8/8/8/8/8 w - -", "force"}},
        {"quillon \"unterminated text", {"quillon", "unterminated text"}},
        {"quillon \"a\"b", {"quillon", "a", "b"}},      // the closing quote ends the argument
        {"quillon ab\"c d\"", {"quillon", "ab\"c", "d\""}},  // quotes inside have no meaning
        {"quillon \"it's\" 'say \"hi\"'", {"quillon", "it's", "say \"hi\""}},
        {"quillon \"\" x", {"quillon", "", "x"}},
        {"a\xe9" "b\x01" "c\x7f", {"a", "b", "c\x7f"}},  // high and control bytes separate
        {"  lead   trail  ", {"lead", "trail"}},
    };
    // In the row with high and control bytes the literal is in pieces because b and c are hex
    // digits and would be read into the escape before them.
    for (const auto& c : cases) EXPECT_EQ(split(c.text), c.args) << '"' << c.text << '"';
}

TEST(CommandLine, KeepsAtMost32Arguments) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += 'a';
        text += std::to_string(i);
        text += ' ';
    }
    // Of "a0" to "a39" the first 32 are kept, so the last is "a31".
    Args args = split(text);
    // Stops the test here on a wrong count, since `back()` needs a non-empty vector.
    ASSERT_EQ(args.size(), size_t(MaxArguments));
    EXPECT_EQ(args.back(), "a31");
}

}  // namespace
