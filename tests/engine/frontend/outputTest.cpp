// The formatter's conversions and bounds, and the six-character move text.
#include "engine/frontend/output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the text formatter and the move text by comparing what they write with literal strings.
// The conversion tests go through formatted, which also holds the returned length against strlen
// of the result. The bounds tests call formatText on a small part of a larger area filled with
// '#', so that a byte written past the given size shows as a changed filler. The move texts use
// the same trick with one filler byte behind the buffer.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
    char buffer[PrintBufferBytes];
    int length = formatText(buffer, PrintBufferBytes, format, values...);
    EXPECT_EQ(size_t(length), std::strlen(buffer));
    return buffer;
}

TEST(Output, ConversionsOfTheFormatter) {
    EXPECT_EQ(formatted("%i", -5), "-5");
    // The bits of -5 read as 32 bits unsigned give 4294967296 - 5 = 4294967291.
    EXPECT_EQ(formatted("%u", -5), "4294967291");
    EXPECT_EQ(formatted("%i", int32_t(INT32_MIN)), "-2147483648");
    EXPECT_EQ(formatted("%u", uint32_t(4294967295u)), "4294967295");
    EXPECT_EQ(formatted("%i|%i", 0, 7), "0|7");
    EXPECT_EQ(formatted("%%"), "%");
    EXPECT_EQ(formatted("%d%i", 12), "d12");  // %d is the letter d and takes no value
    EXPECT_EQ(formatted("a%sb", "xyz"), "axyzb");
    EXPECT_EQ(formatted("%s", ""), "");
    EXPECT_EQ(formatted("%i %i %i %u ", 9, 35, 235, uint32_t(1234567)), "9 35 235 1234567 ");
    EXPECT_EQ(formatted("100%"), "100");  // a lone percent sign at the end is dropped
}

TEST(Output, MissingOrMismatchedValuesPrintZeroOrNothing) {
    EXPECT_EQ(formatted("%i %s %u"), "0  0");
    // A number given for %s prints nothing and a text given for %i prints 0, so only the bar
    // stands between them.
    EXPECT_EQ(formatted("%s|%i", 5, "text"), "|0");
}

TEST(Output, FormatterNeverWritesPastItsBuffer) {
    // A number formed at the very end of a small buffer: it is cut, the bytes behind survive.
    char area[32];
    std::memset(area, '#', sizeof area);
    // Size 8 includes the terminator. After abcd three characters are left, so -1234567 is cut to
    // -12 and the length is 7.
    int length = formatText(area, 8, "abcd%i", -1234567);
    EXPECT_EQ(length, 7);
    EXPECT_STREQ(area, "abcd-12");
    for (size_t i = 8; i < sizeof area; ++i) EXPECT_EQ(area[i], '#') << i;

    std::memset(area, '#', sizeof area);
    formatText(area, 5, "%s", "a long text");
    EXPECT_STREQ(area, "a lo");
    // Size 5 gives four characters and a terminator at index 4, so index 5 must still hold the
    // filler.
    EXPECT_EQ(area[5], '#');
}

struct MoveTextCase {
    Move move;
    const char* text;
};

TEST(Output, MoveTextIsAlwaysSixCharacters) {
    // makeSquare takes file and rank from 0, so (4, 1) is e2. Moves without a promotion are padded
    // with two blanks, and castling is written as the king's move.
    const MoveTextCase cases[] = {
        {makeMoveWord(makeSquare(4, 1), makeSquare(4, 3)), "e2e4  "},
        {makeMoveWord(makeSquare(4, 6), makeSquare(4, 7), PromoteQueen), "e7e8=q"},
        {makeMoveWord(makeSquare(1, 1), makeSquare(0, 0), PromoteKnight), "b2a1=n"},
        {makeMoveWord(makeSquare(7, 6), makeSquare(7, 7), PromoteRook), "h7h8=r"},
        {makeMoveWord(makeSquare(3, 6), makeSquare(2, 7), PromoteBishop), "d7c8=b"},
        {makeMoveWord(makeSquare(4, 4), makeSquare(3, 5), EnPassantFlag), "e5d6  "},
        {WhiteShortCastle, "e1g1  "},
        {BlackLongCastle, "e8c8  "},
        {makeMoveWord(0, 63), "a1h8  "},
    };
    for (const auto& c : cases) {
        char text[MoveTextBytes + 1];
        std::memset(text, '#', sizeof text);
        moveText(c.move, text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(text[MoveTextBytes], '#');
    }
}

}  // namespace
