// The engine's book probe on explicit files: the weighted choice, the choice limits, the walk,
// the legal-move match, and files that are damaged in every way a reader must survive.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "book/bookFile.h"
#include "book/bookProbe.h"
#include "engine/frontend/startUp.h"
#include "engine/position/moveGen.h"
#include "engine/position/readFen.h"
#include "engine/position/tables.h"
#include "platform/process.h"
#include "tests/book/testBookFile.h"

using namespace bookTest;

namespace {

// An empty list gives an empty game, which asks for a move from the root.
std::vector<Move> line(std::initializer_list<const char*> moves) {
    std::vector<Move> words;
    for (const char* move : moves) words.push_back(engineMove(move));
    return words;
}

// Draws `draws` times from the root node of a book and counts each answer.
std::map<uint16_t, int> drawMany(const std::vector<BookEntry>& root, int choiceLimit, int draws) {
    std::map<uint16_t, int> counts;
    std::FILE* file = openBytes(bookBytes(int(root.size()), root));
    // The fixed seed makes the counts the same on every run. All draws share one open stream, so
    // each call has to find its own place in the file.
    randomSeed = 12345;
    for (int i = 0; i < draws; ++i) ++counts[pickBookMove(file, nullptr, 0, choiceLimit)];
    std::fclose(file);
    return counts;
}

// Answers the raw move field from the book, before any comparison with legal moves; the walk tests
// can therefore use moves that fit no real position.
uint16_t pickFrom(const std::vector<unsigned char>& bytes, const std::vector<Move>& game, int limit = BookChoiceLimit) {
    std::FILE* file = openBytes(bytes);
    uint16_t field = pickBookMove(file, game.data(), int(game.size()), limit);
    std::fclose(file);
    return field;
}

TEST(BookChoice, TenAgainstNinetyAlwaysYieldsTheHeavier) {
    // Both file orders are tried, to show that the weight decides and not the position in the
    // node.
    for (auto root : {std::vector<BookEntry>{record("a2a3", 10), record("e2e4", 90)},
                      std::vector<BookEntry>{record("e2e4", 90), record("a2a3", 10)}}) {
        std::map<uint16_t, int> counts = drawMany(root, BookChoiceLimit, 500);
        EXPECT_EQ(counts[fieldOf("e2e4")], 500);
    }
}

TEST(BookChoice, FiftyThirtyTwentyPlaysTheFirstTwoFiveToThreeAndNeverTheThird) {
    const int draws = 40000;
    std::map<uint16_t, int> counts =
        drawMany({record("c2c4", 20), record("e2e4", 50), record("d2d4", 30)}, BookChoiceLimit, draws);
    // The shares are taken among the two offered moves only: 50 / 80 = 0.625 and 30 / 80 = 0.375.
    // With 40000 draws the standard deviation is about 0.0024, so the tolerance of 0.015 is some
    // six times that.
    EXPECT_NEAR(counts[fieldOf("e2e4")] / double(draws), 0.625, 0.015);
    EXPECT_NEAR(counts[fieldOf("d2d4")] / double(draws), 0.375, 0.015);
    // The 20 stands first in the file, so its absence also shows that candidates are ranked before
    // the cut.
    EXPECT_EQ(counts[fieldOf("c2c4")], 0);
}

TEST(BookChoice, OnlyTheThreeHeaviestAgainstAComputerAndTheSevenHeaviestOtherwise) {
    // Eight candidates in scrambled file order; weights 80 (b1a3) down to 10 (g1h3).
    std::vector<BookEntry> root{record("a2a3", 50), record("g1h3", 10), record("b1a3", 80), record("h2h3", 30),
                                record("b2b3", 70), record("e2e3", 20), record("c2c3", 60), record("d2d3", 40)};
    std::set<uint16_t> computerChoices, humanChoices;
    for (auto& [field, count] : drawMany(root, BookComputerChoiceLimit, 4000)) computerChoices.insert(field);
    for (auto& [field, count] : drawMany(root, BookChoiceLimit, 8000)) humanChoices.insert(field);
    // The weights 80, 70 and 60 stay within the limit of three; a2a3 with 50 is the first one cut.
    EXPECT_EQ(computerChoices, (std::set<uint16_t>{fieldOf("b1a3"), fieldOf("b2b3"), fieldOf("c2c3")}));
    EXPECT_EQ(humanChoices.size(), 7u);
    // Seven distinct answers without g1h3 means that just the lightest, weight 10, was left out.
    EXPECT_EQ(humanChoices.count(fieldOf("g1h3")), 0u);
}

// Of two candidates only the first in rank is ever played, so a tie shows the order directly: a
// sort that swapped equal weights would answer e2e4.
TEST(BookChoice, EqualWeightsKeepTheirFileOrder) {
    std::map<uint16_t, int> counts = drawMany({record("g1f3", 5), record("e2e4", 5)}, BookChoiceLimit, 300);
    EXPECT_EQ(counts[fieldOf("g1f3")], 300);
}

TEST(BookChoice, ZeroWeightIsNeverOfferedAndTheEngineIgnoresAvoid) {
    // The only move left to offer is marked as avoided and still comes up every time, unlike in
    // the proxy's own choice, which skips such records.
    std::map<uint16_t, int> counts =
        drawMany({record("e2e4", 0), record("d2d4", 7, 0, 0, true)}, BookChoiceLimit, 300);
    EXPECT_EQ(counts[fieldOf("d2d4")], 300);
}

TEST(BookChoice, StepsTheGeneratorOnceWhenAMoveIsOfferedAndNotOtherwise) {
    std::vector<unsigned char> single = bookBytes(1, {record("e2e4", 5)});
    randomSeed = 1;
    EXPECT_EQ(pickFrom(single, {}), fieldOf("e2e4"));
    // One step of the generator, in unsigned arithmetic that wraps. From seed 1 it gives
    // 1103527590, and the step is taken even though there is only one move to choose.
    EXPECT_EQ(randomSeed, 1u * 1103515245u + 12345u);

    randomSeed = 1;
    // With no weighted move there is nothing to draw, so the seed must stay as it was.
    EXPECT_EQ(pickFrom(bookBytes(2, {record("e2e4", 0), record("d2d4", 0)}), {}), 0);
    EXPECT_EQ(randomSeed, 1u);
}

// Root: e2e4 (5) -> [e7e5 (1) -> [g1f3 (4)], c7c5 (2)]; d2d4 (1) is a leaf.
std::vector<unsigned char> smallTree() {
    // Records count from 1: e2e4 is 1 and its children start at 3 (e7e5, c7c5), d2d4 is 2, and
    // e7e5 leads to 5 (g1f3). Moving a record means changing these child indexes as well.
    return bookBytes(2, {record("e2e4", 5, 3, 2), record("d2d4", 1), record("e7e5", 1, 5, 1), record("c7c5", 2),
                         record("g1f3", 4)});
}

TEST(BookWalk, FollowsTheGameThroughTheTree) {
    EXPECT_EQ(pickFrom(smallTree(), line({})), fieldOf("e2e4"));
    // After e2e4 the replies weigh 1 and 2. The heavier of two is played every time, so a single
    // draw with any seed is enough.
    EXPECT_EQ(pickFrom(smallTree(), line({"e2e4"})), fieldOf("c7c5"));
    EXPECT_EQ(pickFrom(smallTree(), line({"e2e4", "e7e5"})), fieldOf("g1f3"));
}

TEST(BookWalk, LeavingTheBookOrReachingALeafGivesNoMove) {
    // The four games cover a move missing from the root, a leaf in the root, a leaf one level down
    // and the end of the longest line.
    EXPECT_EQ(pickFrom(smallTree(), line({"c2c4"})), 0);
    EXPECT_EQ(pickFrom(smallTree(), line({"d2d4"})), 0);
    EXPECT_EQ(pickFrom(smallTree(), line({"e2e4", "c7c5"})), 0);
    EXPECT_EQ(pickFrom(smallTree(), line({"e2e4", "e7e5", "g1f3"})), 0);
}

TEST(BookWalk, PromotionAndEnPassantFlagsAreDroppedFromTheGameMoves) {
    std::vector<unsigned char> bytes = bookBytes(1, {record("e7e8", 1, 2, 1), record("d7d5", 3)});
    // The game's word carries a knight promotion, while the record holds only the squares. If the
    // flag were kept in the comparison, the walk would end at the root and answer 0.
    std::vector<Move> game{Move(engineMove("e7e8") | PromoteKnight)};
    EXPECT_EQ(pickFrom(bytes, game), fieldOf("d7d5"));
}

// The game has to lead the walk to the damaged spot: empty for a bad header or root, one or two
// moves for a bad child node.
struct DamagedBook {
    const char* name;
    std::vector<unsigned char> bytes;
    std::vector<Move> game;
};

std::vector<unsigned char> truncated(std::vector<unsigned char> bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

TEST(BookWalk, DamagedFilesGiveNoMoveWithoutCrashingOrHanging) {
    std::vector<unsigned char> good = smallTree();
    std::vector<unsigned char> wrongTag = good;
    wrongTag[0] = 12;
    // Sizes follow from records of 8 bytes. Cutting the tree at 8 + 8 + 5 leaves the header,
    // record 1 and part of record 2, so the root of two is incomplete. Dropping the last 3 bytes
    // damages only g1f3, which is why that case plays e2e4 and e7e5 first. The byte 0xFF is a
    // count of -1 when read as signed.
    const DamagedBook cases[] = {
        {"empty file", {}, {}},
        {"short header", truncated(good, 5), {}},
        {"wrong format tag", wrongTag, {}},
        {"empty root", bookBytes(0, {record("e2e4", 5)}), {}},
        {"negative root count", bookBytes(0xFF, {record("e2e4", 5)}), {}},
        {"root longer than the file", bookBytes(5, {record("e2e4", 5), record("d2d4", 3)}), {}},
        {"root cut in a record", truncated(good, 8 + 8 + 5), {}},
        {"child index past the end", bookBytes(1, {record("e2e4", 5, 1000, 1)}), line({"e2e4"})},
        {"child index at the largest index", bookBytes(1, {record("e2e4", 5, BookMaxRecordIndex, 127)}), line({"e2e4"})},
        {"child count past the end", bookBytes(2, {record("e2e4", 5, 2, 100), record("e7e5", 1)}), line({"e2e4"})},
        {"child node cut by the end", truncated(good, good.size() - 3), line({"e2e4", "e7e5"})},
        {"child index at the header", bookBytes(1, {record("e2e4", 5, 0, 1)}), line({"e2e4"})},
    };
    for (const DamagedBook& damaged : cases) {
        // The name is printed on failure, since all cases share this one check.
        EXPECT_EQ(pickFrom(damaged.bytes, damaged.game), 0) << damaged.name;
    }
}

TEST(BookWalk, ACycleIsWalkedOnlyAsFarAsTheGameGoes) {
    // The root's only move leads back to the root: every line of e2e4 moves stays "in book".
    std::vector<unsigned char> bytes = bookBytes(1, {record("e2e4", 5, 1, 1)});
    // The walk takes one step per game move, so its length is set by the game and not by the tree.
    // This is the longest game below the ply limit.
    std::vector<Move> game(BookPlyLimit - 1, engineMove("e2e4"));
    EXPECT_EQ(pickFrom(bytes, game), fieldOf("e2e4"));
}

class BookMatch : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Done once for the suite, before legalIn generates any moves.
        startUp(1);
    }
    int legalIn(const char* fen, Move* list) {
        // The position is static, so each call sets it up anew over the last one; only the move
        // list goes back to the caller.
        static Position context;
        readFen(context, fen);
        return legalMoves(context.board, list);
    }
};

TEST_F(BookMatch, APromotionIsPlayedAsAQueenWhateverTheListOrder) {
    Move list[MoveListCapacity];
    int count = legalIn("8/4P3/8/8/8/8/k7/4K3 w - -", list);
    Move queen = Move(engineMove("e7e8") | PromoteQueen);
    EXPECT_EQ(matchBookMove(fieldOf("e7e8"), list, count), queen);
    // The queen stands last here, so taking the first move with matching squares would answer the
    // knight.
    Move reordered[] = {Move(engineMove("e7e8") | PromoteKnight), Move(engineMove("e7e8") | PromoteRook), queen};
    EXPECT_EQ(matchBookMove(fieldOf("e7e8"), reordered, 3), queen);
}

TEST_F(BookMatch, CastlingAndEnPassantAreFoundByTheirSquares) {
    Move list[MoveListCapacity];
    int count = legalIn("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6", list);
    // The book names castling by the king's own two squares, while the list holds the castling
    // words; the match must bring them together.
    EXPECT_EQ(matchBookMove(fieldOf("e1g1"), list, count), WhiteShortCastle);
    EXPECT_EQ(matchBookMove(fieldOf("e1c1"), list, count), WhiteLongCastle);
    Move enPassant = matchBookMove(fieldOf("e5d6"), list, count);
    EXPECT_TRUE(isEnPassant(enPassant));
    // Squares count from a1 = 0, file plus eight times rank: d6 is 3 + 8 * 5 = 43, the square
    // behind the captured pawn.
    EXPECT_EQ(moveTo(enPassant), 43);
}

TEST_F(BookMatch, ARecordWithHighMoveBitsNeverMatchesAPlayedMoveButIsPlayedByItsSquares) {
    // The squares fill the low 12 bits, and 0x1000 is the first bit above them. The field for e2e4
    // is 12 + 64 * 28 = 1804, and with the extra bit it is 5900. The walk compares whole fields
    // and finds no match, whereas matchBookMove goes by the squares alone.
    BookEntry flagged = makeBookEntry(uint16_t(fieldOf("e2e4") | 0x1000), 5, false, 2, 1);
    std::vector<unsigned char> bytes = bookBytes(1, {flagged, record("e7e5", 1)});
    EXPECT_EQ(pickFrom(bytes, line({"e2e4"})), 0);
    Move list[MoveListCapacity];
    int count = legalIn(StartPositionText, list);
    EXPECT_EQ(matchBookMove(pickFrom(bytes, line({})), list, count), engineMove("e2e4"));
}

TEST_F(BookMatch, ABookMoveThatIsNotLegalGivesNoMove) {
    Move list[MoveListCapacity];
    int count = legalIn(StartPositionText, list);
    // No pawn reaches e5 from e2 in one move; the next case is a sound move, but for the side that
    // is not to move.
    EXPECT_EQ(matchBookMove(fieldOf("e2e5"), list, count), 0);
    EXPECT_EQ(matchBookMove(fieldOf("e7e5"), list, count), 0);
}

TEST(BookFilePath, SingleThreadedBuildsLookBesideTheProgram) {
    // The directory is joined to the name with nothing in between, so it must already end in a
    // separator.
    EXPECT_EQ(std::string(bookFilePath()), std::string(executableDirectory()) + "Quillon.dat");
}

}  // namespace
