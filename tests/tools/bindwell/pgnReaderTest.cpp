// The PGN reader against the features of real files: one row per feature, each stating the
// games the reader must hand over.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/bindwell/pgnReader.h"

namespace {

// One game as "tokens | result [flags]".
std::string describe(const PgnGame& game) {
    std::string text;
    for (int i = 0; i < game.moveCount; ++i) {
        if (i) text += ' ';
        text += game.moves[i];
    }
    // Indexed by the numeric value of the result, so the order must follow the enum: unknown,
    // White wins, Black wins, draw.
    const char* results[] = {"*", "1-0", "0-1", "1/2"};
    // The separator is added even when there are no moves, which is why an empty game reads " | *"
    // with a leading blank.
    text += std::string(" | ") + results[int(game.result)];
    if (game.startsElsewhere) text += " setup";
    if (game.otherVariant) text += " variant";
    // A negative index means no null move. The index counts from 0 over the tokens, so "e4 -- d4"
    // gives null@1.
    if (game.nullMoveAt >= 0) text.append(" null@").append(std::to_string(game.nullMoveAt));
    // The line is the one where the brace or parenthesis was opened, not the one where the reader
    // gave up.
    if (game.defect == PgnDefect::UnclosedComment) text.append(" unclosed{@").append(std::to_string(game.defectLine));
    if (game.defect == PgnDefect::UnclosedVariation) text.append(" unclosed(@").append(std::to_string(game.defectLine));
    return text;
}

std::vector<std::string> readAllGames(const std::string& text) {
    std::vector<std::string> games;
    // tmpfile opens in binary mode, so the CR and LF bytes of a case reach the reader unchanged.
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    // The reader starts at the stream's current position. C also requires a reposition or flush
    // between writing and reading the same stream.
    std::rewind(file);
    // The reader holds its input buffer as a member, and the game holds its move tokens;
    // allocating both on the heap keeps them off the stack.
    auto reader = std::make_unique<PgnReader>();
    auto game = std::make_unique<PgnGame>();
    startPgnReader(*reader, file);
    while (readPgnGame(*reader, *game)) games.push_back(describe(*game));
    // A false return from readPgnGame means either the end of the input or a read error, and this
    // flag separates the two.
    EXPECT_FALSE(reader->readFailed);
    std::fclose(file);
    return games;
}

struct ReaderCase {
    const char* feature;
    std::string text;
    // One describe() string per game, in file order. Empty when the text holds no game at all.
    std::vector<std::string> games;
};

class PgnReaderFeature : public testing::TestWithParam<ReaderCase> {};

TEST_P(PgnReaderFeature, HandsOverTheMainLineAndResult) {
    // Comparing the whole list also catches a game that was split in two, merged with its
    // neighbour or invented from stray text.
    EXPECT_EQ(readAllGames(GetParam().text), GetParam().games) << GetParam().feature;
}

// All six FEN fields of the normal starting position. A FEN tag with this text must not mark the
// game as starting elsewhere.
const std::string startFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The rows also settle which source wins. A result inside a variation does not end the game, and a
// final "*" or a missing marker leaves the Result tag in force. Tags do not carry over: the game
// after a Chess960 one is not flagged. A token too long to store becomes "?", so the move count
// still fits. An unclosed comment yields a game even without moves, so that its defect can be
// reported, while closed comments alone yield none.
INSTANTIATE_TEST_SUITE_P(
    Features, PgnReaderFeature,
    testing::Values(
        ReaderCase{"tag pairs", "[Event \"x\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 1-0\n", {"e4 e5 Nf3 | 1-0"}},
        ReaderCase{"brace comments over lines", "1. e4 {best by test} e5 {a comment\nover [two] lines} 2. Nf3 *\n", {"e4 e5 Nf3 | *"}},
        ReaderCase{"semicolon comments", "1. e4 ; to the end e5\ne5 2. Nf3 *\n", {"e4 e5 Nf3 | *"}},
        ReaderCase{"nested variations with comments", "1. e4 (1. d4 d5 (1... Nf6 {a ( in a comment} 2. c4) 2. c4) 1... e5 (1... c5 2. Nf3 1-0) 2. Nf3 *\n",
                   {"e4 e5 Nf3 | *"}},
        ReaderCase{"NAGs", "1. e4 $1 e5 $2 2. Nf3 $14 *\n", {"e4 e5 Nf3 | *"}},
        ReaderCase{"move numbers glued and continuations", "1.e4 1...e5 2.Nf3 ... Nc6 3 Bb5 *\n", {"e4 e5 Nf3 Nc6 Bb5 | *"}},
        ReaderCase{"check marks and glyphs on moves", "1. e4! e5?! 2. Qh5!? Nc6 3. Bc4 Nf6?? 4. Qxf7# 1-0\n",
                   {"e4! e5?! Qh5!? Nc6 Bc4 Nf6?? Qxf7# | 1-0"}},
        ReaderCase{"glyphs and evaluations alone", "1. e4 ! e5 += 2. Nf3 +- ?? *\n", {"e4 e5 Nf3 | *"}},
        ReaderCase{"promotions and castling spellings", "1. e8=Q e8Q 2. O-O 0-0-0 *\n", {"e8=Q e8Q O-O 0-0-0 | *"}},
        ReaderCase{"draw and black-win results", "1. e4 e5 1/2-1/2\n1. d4 d5 0-1\n1. c4 \xC2\xBD-\xC2\xBD\n",
                   {"e4 e5 | 1/2", "d4 d5 | 0-1", "c4 | 1/2"}},
        ReaderCase{"an unknown marker keeps the Result tag", "[Result \"0-1\"]\n1. e4 *\n", {"e4 | 0-1"}},
        ReaderCase{"escaped quotes in a tag value", "[White \"a \\\"b\\\" ]c\"]\n[Result \"1-0\"]\n1. e4 1-0\n", {"e4 | 1-0"}},
        ReaderCase{"FEN of another position", "[FEN \"8/8/8/8/8/8/8/K6k w - - 0 1\"]\n[SetUp \"1\"]\n1. Kb1 *\n", {"Kb1 | * setup"}},
        ReaderCase{"FEN of the start position", "[FEN \"" + startFen + "\"]\n1. e4 *\n", {"e4 | *"}},
        ReaderCase{"another variant", "[Variant \"Chess960\"]\n1. e4 *\n[Variant \"Standard\"]\n1. d4 *\n", {"e4 | * variant", "d4 | *"}},
        ReaderCase{"CR LF line ends", "[Result \"0-1\"]\r\n\r\n1. e4 e5\r\n2. Nf3 0-1\r\n", {"e4 e5 Nf3 | 0-1"}},
        ReaderCase{"missing final newline", "1. e4 e5 *", {"e4 e5 | *"}},
        ReaderCase{"no result and no final newline", "[Result \"1-0\"]\n1. e4 e5", {"e4 e5 | 1-0"}},
        ReaderCase{"bare movetext lines of an opening list", "1.e4 e5 2.Nf3 *\n1.d4 d5 *\n", {"e4 e5 Nf3 | *", "d4 d5 | *"}},
        ReaderCase{"ECO lines with codes, names and comment lines",
                   "# comment line\nA00b \"Barnes Opening\"  1.f3 *\nC20 \"King's Pawn\"\n  1.e4 e5 *\nB20a1 \"x\" 1.e4 c5 *\n",
                   {"f3 | *", "e4 e5 | *", "e4 c5 | *"}},
        ReaderCase{"escape lines", "% escaped [not a tag]\n1. e4 *\n", {"e4 | *"}},
        ReaderCase{"byte-order mark", "\xEF\xBB\xBF[Event \"A\"]\n\n1. e4 *\n", {"e4 | *"}},
        ReaderCase{"null moves stay in the line", "1. e4 -- 2. d4 *\n1. d4 Z0 *\n", {"e4 -- d4 | * null@1", "d4 Z0 | * null@1"}},
        ReaderCase{"a tag after movetext starts the next game", "[Event \"a\"]\n1. e4 e5\n[Event \"b\"]\n1. d4 *\n",
                   {"e4 e5 | *", "d4 | *"}},
        ReaderCase{"an unclosed variation ends its game at the next tag", "[Event \"a\"]\n1. e4 (1. d4 d5\n[Event \"b\"]\n1. c4 *\n",
                   {"e4 | * unclosed(@2", "c4 | *"}},
        ReaderCase{"an unclosed variation at the end", "1. e4 e5\n2. Nf3 (2. f4 *\n", {"e4 e5 Nf3 | * unclosed(@2"}},
        ReaderCase{"an unclosed comment ends its game at the next tag pair line",
                   "[Event \"a\"]\n1. e4 {oops\n2. Nf3 *\n\n[Event \"b\"]\n[Result \"0-1\"]\n1. d4 {fine} d5 0-1\n",
                   {"e4 | * unclosed{@2", "d4 d5 | 0-1"}},
        ReaderCase{"an unclosed comment before a tag after CR line ends", "1. e4 {oops\r[Event \"b\"]\r1. d4 *\r",
                   {"e4 | * unclosed{@1", "d4 | *"}},
        ReaderCase{"an unclosed comment at the end", "1. e4 e5\n2. Nf3 {no end\n\n", {"e4 e5 Nf3 | * unclosed{@2"}},
        ReaderCase{"an unclosed comment alone", "{no end", {" | * unclosed{@1"}},
        ReaderCase{"bracketed lines inside a closed comment", "1. e4 {clock\n[%clk 0:01:00]\n[not a tag]\nx [Event \"y\"]} e5 *\n",
                   {"e4 e5 | *"}},
        ReaderCase{"games without moves", "[Event \"a\"]\n\n *\n\n[Event \"b\"]\n\n *\n", {" | *", " | *"}},
        ReaderCase{"a token too long for a move", "1. e4 Nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx *\n", {"e4 ? | *"}},
        ReaderCase{"en passant remark", "1. e4 d5 2. exd5 e.p. *\n", {"e4 d5 exd5 | *"}},
        ReaderCase{"nothing but comments and blanks", "{only a comment}\n\n ; and this\n", {}}));

TEST(PgnReader, KeepsAtMostTheMoveLimitAndReadsOn) {
    std::string text;
    // Knight moves back and forth fill the list past its limit by ten. They need not be legal,
    // since the reader hands over tokens without playing them.
    for (int i = 0; i < PgnMaxMoveTokens + 10; ++i) text += i % 2 ? "Ng1 " : "Nf3 ";
    text += "*\n1. d4 *\n";
    std::vector<std::string> games = readAllGames(text);
    ASSERT_EQ(games.size(), 2u);
    // The surplus tokens must be read up to the "*" and dropped. If reading stopped at the limit,
    // the remaining ones would turn up in front of d4.
    EXPECT_EQ(games[1], "d4 | *");
}

TEST(PgnReader, StreamsAcrossItsBufferBoundary) {
    // Long comments push the games over several buffer refills; no game may be lost or split.
    std::string text;
    // Each game takes a little over 5000 bytes, so the text exceeds 200000 bytes and refills fall
    // at changing places within a game.
    for (int i = 0; i < 40; ++i) text += "[Event \"" + std::to_string(i) + "\"]\n{" + std::string(5000, 'x') + "}\n1. e4 e5 2. Nf3 1-0\n\n";
    std::vector<std::string> games = readAllGames(text);
    ASSERT_EQ(games.size(), 40u);
    // The games have identical moves, so a comment cut at a refill would show as extra tokens and
    // a lost piece of movetext as missing ones.
    for (const std::string& game : games) EXPECT_EQ(game, "e4 e5 Nf3 | 1-0");
}

TEST(PgnReader, NumbersTheLinesOfGamesMovesAndDefects) {
    const std::string text = "[Event \"a\"]\r\n\r\n1. e4 e5\r\n2. Nf3 *\n\n\n1. d4 {x\ny}\nd5 (1... Nf6\n\n[Event \"b\"]\n";
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    auto reader = std::make_unique<PgnReader>();
    auto game = std::make_unique<PgnGame>();
    startPgnReader(*reader, file);
    std::vector<std::string> lines;
    while (readPgnGame(*reader, *game)) {
        // The first line is that of the game's first tag, or of its movetext when it has no tags;
        // blank lines before it do not count.
        std::string described = std::to_string(game->firstLine) + ":";
        // moveLines runs parallel to moves, so a game spread over several lines keeps a line
        // number for each token.
        for (int i = 0; i < game->moveCount; ++i) described.append(" ").append(std::to_string(game->moveLines[i]));
        if (game->defect != PgnDefect::None) described.append(" defect ").append(std::to_string(game->defectLine));
        lines.push_back(described);
    }
    std::fclose(file);
    // The last game consists of a tag only and is still handed over, with no move lines after its
    // colon.
    EXPECT_EQ(lines, (std::vector<std::string>{"1: 3 3 4", "7: 7 9 defect 9", "11:"}));
}

TEST(PgnReader, FindsTheNextTagAfterAnUnclosedCommentAcrossItsBuffer) {
    // The tag line that ends the runaway comment straddles the buffer's end at every offset.
    for (int shift = 0; shift < 40; ++shift) {
        // The text before the x's is 19 bytes long, so the newline in front of the second tag lies
        // at buffer size - 11 + shift. At shift 0 only the closing bracket of the tag falls past
        // the first buffer's length; at shift 10 the newline is the last byte within it; from
        // shift 11 on the newline lies beyond it as well.
        std::string text = "[Event \"a\"]\n1. e4 {" + std::string(sizeof(PgnReader::buffer) - 30 + shift, 'x') +
                           "\n[Event \"b\"]\n1. d4 *\n";
        EXPECT_EQ(readAllGames(text), (std::vector<std::string>{"e4 | * unclosed{@2", "d4 | *"})) << shift;
    }
}

}  // namespace
