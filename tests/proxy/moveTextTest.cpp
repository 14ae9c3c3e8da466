// The proxy board's notation: the spellings it accepts, how it resolves ambiguity, its
// simplified legality test, and the move-word conversions.
#include <gtest/gtest.h>

#include "proxy/moveText.h"
#include "proxyTestSupport.h"

namespace {

using proxyTest::boardFrom;
using proxyTest::squareText;

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// One row of the table: a position, the moves that lead up to the test, the text to read, and what
// must come of it.
struct NotationCase {
    const char* name;
    const char* placement;
    char side;
    const char* before;    // coordinate moves played first, blank-separated
    const char* text;
    // Four hexadecimal digits, counted from 0: from-file, from-rank, to-file, to-rank. e2e4 goes
    // from file 4, rank 1 to file 4, rank 3, hence 0x4143. The promotion piece has no place in it,
    // so e7e8 and e7e8n are both 0x4647 and differ in the `contents` column.
    ProxyMove expected;
    const char* square;    // a square to look at afterwards, or null
    const char* contents;  // what it must hold
};

// Several rows fix rules that differ from chess. With knights on e1 and g1, "Nf3" takes the lower
// file instead of being refused as ambiguous. "f3" is played by a knight when no pawn can. Attacks
// by knights do not count, so castling past a knight on h3 and stepping to d2 beside one on f3 are
// accepted. A bishop on h3 does prevent castling, since it covers f1.
const NotationCase notationCases[] = {
    {"sanPush", Start, 'w', "", "e4", 0x4143, "e4", "P"},
    {"coordinates", Start, 'w', "", "e2e4", 0x4143, "e2", " "},
    {"hyphenRefused", Start, 'w', "", "e2-e4", NoProxyMove, "e2", "P"},
    {"moveNumberRefused", Start, 'w', "", "1.e4", NoProxyMove, nullptr, nullptr},
    {"leadingDotsDropped", Start, 'w', "e2e4", "...e5", 0x4644, "e5", "p"},
    {"trailingMarks", Start, 'w', "", "e4+!  \t", 0x4143, nullptr, nullptr},
    {"longTextCut", Start, 'w', "", "e2e4                          junk", 0x4143, nullptr, nullptr},
    {"blackLowerKnight", Start, 'w', "e2e4", "nf6", 0x6755, "f6", "n"},
    {"lowerFileFirst", "4k3/8/8/8/8/8/8/K3N1N1", 'w', "", "Nf3", 0x4052, "e1", " "},
    {"fileGiven", "4k3/8/8/8/8/8/8/K3N1N1", 'w', "", "Ngf3", 0x6052, "g1", " "},
    {"squareGiven", Start, 'w', "", "Ng1f3", 0x6052, nullptr, nullptr},
    {"fileCapture", "4k3/8/8/8/8/5p2/8/K3N1N1", 'w', "", "Ngxf3", 0x6052, "f3", "N"},
    {"rankCapture", "4k3/8/8/8/8/5p2/8/K3N1N1", 'w', "", "N1xf3", 0x4052, "f3", "N"},
    {"pawnTextPlayedByKnight", "4k3/8/8/8/8/8/8/K5N1", 'w', "", "f3", 0x6052, "f3", "N"},
    {"promotionEqualsQueen", "k7/4P3/8/8/8/8/8/K7", 'w', "", "e8=Q", 0x4647, "e8", "Q"},
    {"promotionDefaultQueen", "k7/4P3/8/8/8/8/8/K7", 'w', "", "e7e8", 0x4647, "e8", "Q"},
    {"promotionCoordinateKnight", "k7/4P3/8/8/8/8/8/K7", 'w', "", "e7e8n", 0x4647, "e8", "N"},
    {"promotionCaptureKnight", "k2r4/4P3/8/8/8/8/8/K7", 'w', "", "exd8=N+", 0x4637, "d8", "N"},
    {"promotionWithoutEqualsRefused", "k7/4P3/8/8/8/8/8/K7", 'w', "", "e8Q", NoProxyMove, "e7", "P"},
    {"promotionBadPieceRefused", "k7/4P3/8/8/8/8/8/K7", 'w', "", "e8=K", NoProxyMove, "e7", "P"},
    {"blackPromotion", "k7/8/8/8/8/8/3p4/7K", 'b', "", "d1=R", 0x3130, "d1", "r"},
    {"fileToFileCapture", "4k3/8/8/3p4/4P3/8/8/4K3", 'w', "", "ed", 0x4334, "d5", "P"},
    {"fileToSquareCapture", "4k3/8/8/3p4/4P3/8/8/4K3", 'w', "", "ed5", 0x4334, nullptr, nullptr},
    {"rankCaptureForm", "4k3/8/8/3p4/4P3/8/8/4K3", 'w', "", "4xd5", 0x4334, nullptr, nullptr},
    {"shortCastleKnightOnB1", "r3k2r/8/8/8/8/8/8/RN2K2R", 'w', "", "O-O", 0x4060, "g1", "K"},
    {"shortCastleRookPlaced", "r3k2r/8/8/8/8/8/8/RN2K2R", 'w', "", "o-o", 0x4060, "f1", "R"},
    {"castleThroughBishopLine", "4k3/8/8/8/8/7b/8/4K2R", 'w', "", "O-O", NoProxyMove, "e1", "K"},
    {"castleBesideKnight", "4k3/8/8/8/8/7n/8/4K2R", 'w', "", "O-O", 0x4060, nullptr, nullptr},
    {"castleOutOfRookCheck", "4r1k1/8/8/8/8/8/8/4K2R", 'w', "", "0-0", NoProxyMove, nullptr, nullptr},
    {"longCastleZeros", "4k3/8/8/8/8/8/8/R3K3", 'w', "", "0-0-0", 0x4020, "d1", "R"},
    {"longCastleBlockedOnB", "4k3/8/8/8/8/8/8/RN2K3", 'w', "", "O-O-O", NoProxyMove, nullptr, nullptr},
    {"kingCoordinatesCastle", Start, 'w', "g1f3 g8f6 g2g3 g7g6 f1g2 f8g7", "e1g1", 0x4060, "f1", "R"},
    {"blackShortCastle", "r3k2r/8/8/8/8/8/8/4K3", 'b', "", "e8g8", 0x4767, "g8", "k"},
    {"blackLongCastle", "r3k2r/8/8/8/8/8/8/4K3", 'b', "", "O-O-O", 0x4727, "c8", "k"},
    {"enPassant", "4k3/3p4/8/4P3/8/8/8/4K3", 'b', "d7d5", "exd6", 0x4435, "d5", " "},
    {"enPassantOneMoveLate", "4k3/3p4/8/4P3/8/8/8/4K3", 'b', "d7d5 e1e2 e8e7", "exd6", NoProxyMove, "d5", "p"},
    {"blackEnPassant", "4k3/8/8/8/3p4/8/4P3/4K3", 'w', "e2e4", "dxe3", 0x3342, "e4", " "},
    {"pinnedKnight", "4k3/4r3/8/8/8/8/4N3/4K3", 'w', "", "Nc3", NoProxyMove, "e2", "N"},
    {"knightChecksIgnored", "4k3/8/8/8/8/5n2/8/4K3", 'w', "", "Kd2", 0x4031, "d2", "K"},
    {"kingMissing", "8/8/8/8/8/8/4P3/8", 'w', "", "e4", NoProxyMove, nullptr, nullptr},
    {"ownPieceOnTarget", Start, 'w', "", "Nd2", NoProxyMove, nullptr, nullptr},
    {"wrongSidesPiece", Start, 'w', "", "e7e5", NoProxyMove, nullptr, nullptr},
    {"pawnBlocked", "4k3/8/8/8/8/4p3/4P3/4K3", 'w', "", "e4", NoProxyMove, nullptr, nullptr},
    {"command", Start, 'w', "", "st 30", NoProxyMove, nullptr, nullptr},
    {"empty", Start, 'w', "", "", NoProxyMove, nullptr, nullptr},
};

// GoogleTest finds this by the argument's type and uses it in failure messages in place of the
// struct's raw bytes.
void PrintTo(const NotationCase& c, std::ostream* out) { *out << c.name << " \"" << c.text << "\""; }

class Notation : public testing::TestWithParam<NotationCase> {};

// The text must give the expected word, and a refused text must leave the board exactly as it was,
// since a caller goes on playing with that board.
TEST_P(Notation, ReadsAndPlays) {
    const NotationCase& c = GetParam();
    ProxyBoard board = boardFrom(c.placement, c.side);
    std::string before = c.before;
    // Plays the blank-separated moves in turn. After the last one `end` is the length of the text,
    // so `start` passes it and the loop ends; an empty text skips it. A refused move stops the
    // case there, because the position under test would be wrong.
    for (size_t start = 0; start < before.size();) {
        size_t end = before.find(' ', start);
        if (end == std::string::npos) end = before.size();
        ASSERT_NE(applyMoveText(&board, before.substr(start, end - start).c_str()), NoProxyMove)
            << before.substr(start, end - start);
        start = end + 1;
    }
    ProxyBoard unchanged = board;
    ProxyMove move = applyMoveText(&board, c.text);
    EXPECT_EQ(move, c.expected) << std::hex << move;
    if (c.expected == NoProxyMove) {
        // Compares the complete struct, so a change to the side to move or other state beside the
        // squares shows up too.
        EXPECT_EQ(std::memcmp(&board, &unchanged, sizeof board), 0) << "a refused move changed the board";
    } else {
        EXPECT_NE(board.sideToMove, unchanged.sideToMove);
    }
    if (c.square) {
        EXPECT_EQ(squareText(board, c.square), c.contents);
    }
}

// The row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(ProxyBoard, Notation, testing::ValuesIn(notationCases),
                         [](const testing::TestParamInfo<NotationCase>& info) { return info.param.name; });

// Starts from an empty board with Black to move, so the reset has to replace both. Row 0 is
// White's first rank, and each row ends in a line feed so that it can be printed as it is.
TEST(ProxyBoard, ResetGivesPrintableRows) {
    ProxyBoard board = proxyTest::boardFrom("8/8/8/8/8/8/8/8", 'b');
    resetBoard(&board);
    EXPECT_STREQ(board.rows[0], "RNBQKBNR\n");
    EXPECT_STREQ(board.rows[3], "        \n");
    EXPECT_STREQ(board.rows[7], "rnbqkbnr\n");
    EXPECT_EQ(board.sideToMove, 0);
}

// canMove answers more than yes or no. Taking e5xd6 en passant removes a pawn that is not on the
// target square, so the result is that pawn's place: d5 is file 3, rank 4, giving 3 * 16 + 4 = 52.
// The plain step to e6 gives OrdinaryMove, and f6 gives 0 because there is nothing to take.
TEST(ProxyBoard, CanMoveAnswersEnPassantPawnLocation) {
    ProxyBoard board = boardFrom("4k3/3p4/8/4P3/8/8/8/4K3", 'b');
    ASSERT_NE(applyMoveText(&board, "d5"), NoProxyMove);
    EXPECT_EQ(canMove(&board, 4, 4, 3, 5), 3 * 16 + 4);
    EXPECT_EQ(canMove(&board, 4, 4, 4, 5), OrdinaryMove);
    EXPECT_EQ(canMove(&board, 4, 4, 5, 5), 0);
}

// Looks along the lines from the king for enemy sliding pieces. The knight on d2 is no such piece,
// and the queen on a8 has the king's own colour.
TEST(ProxyBoard, SliderChecks) {
    ProxyBoard board = boardFrom("4k3/8/8/8/8/8/8/4K2r", 'w');
    EXPECT_TRUE(inCheckBySliders(&board, 'K'));
    board = boardFrom("4k3/8/8/8/8/8/8/4KN1r", 'w');
    EXPECT_FALSE(inCheckBySliders(&board, 'K'));  // the first piece on the line shields
    board = boardFrom("4k3/8/8/8/8/8/3n4/4K3", 'w');
    EXPECT_FALSE(inCheckBySliders(&board, 'K'));
    board = boardFrom("q3k3/8/8/8/8/8/8/4K3", 'b');
    EXPECT_FALSE(inCheckBySliders(&board, 'k'));  // own queen
    board = boardFrom("4k3/8/8/8/B7/8/8/4K3", 'b');
    EXPECT_TRUE(inCheckBySliders(&board, 'k'));
    // A king that is not on the board counts as in check, which agrees with the kingMissing row
    // above, where the move is refused.
    EXPECT_TRUE(inCheckBySliders(&board, 'x'));   // no such king
}

// The book numbers squares as file + 8 * rank and stores from + 64 * to. For e2e4 that is 4 + 8 =
// 12 and 4 + 24 = 28, so 12 + 64 * 28. Castling is stored as the king's own step, e1g1.
TEST(ProxyBoard, MoveWordConversions) {
    const struct {
        ProxyMove move;
        uint16_t book;
        const char* text;
    } cases[] = {{0x4143, 12 + 64 * 28, "e2e4\n"}, {0x4060, 4 + 64 * 6, "e1g1\n"}, {0x0077, 0 + 64 * 63, "a1h8\n"},
                 {0x7000, 7, "h1a1\n"}};
    for (const auto& c : cases) {
        EXPECT_EQ(bookWordOf(c.move), c.book);
        // Room for four characters, the line feed and the terminating zero.
        char text[6];
        coordinateText(c.book, text);
        EXPECT_STREQ(text, c.text);
    }
    char text[6];
    // The two squares take six bits each, the lower twelve in all. 0x3000 sets bits 12 and 13,
    // which must not change the text.
    coordinateText(uint16_t(0x3000 | (12 + 64 * 28)), text);  // high bits are not squares
    EXPECT_STREQ(text, "e2e4\n");
}

}  // namespace
