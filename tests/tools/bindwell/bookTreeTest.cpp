// The compiler's tree and layout: scores from the mover's view, the avoid rule, the record
// limits per node, weight scaling into 18 bits, and a layout every reader can walk.
#include <gtest/gtest.h>

#include <vector>

#include "tools/bindwell/bookTree.h"

namespace {

// Builds small opening trees line by line, lays them out as a flat array of records and reads the
// records back. A test calls startBookTree first, adds lines with White's and Black's points, then
// runs layOutBook and checks the result. Slot 0 of the array is not a move: the root's records sit
// at 1 to rootCount, and deeper nodes are found through childIndex and childCount. Moves are plain
// 16-bit numbers here, origin square plus 64 times target square, and no board is involved, so
// lines need not be legal chess.
uint16_t field(int from, int to) { return uint16_t(from + 64 * to); }

// Squares count from a1 = 0 along the ranks, so e2 is 12, e4 is 28 and the move e4 becomes 12 + 64
// * 28 = 1804.
const uint16_t e4 = field(12, 28), e5 = field(52, 36), c5 = field(50, 34), d4 = field(11, 27), nf3 = field(6, 21);

// Both scores belong to the whole line. A move at an even index is credited with `white`, one at
// an odd index with `black`.
void add(BookTree& tree, std::vector<uint16_t> line, uint32_t white, uint32_t black) {
    addBookLine(tree, line.data(), int(line.size()), white, black);
}

// The records of the node that `entry` links to.
std::vector<BookEntry> childrenOf(const BookLayout& layout, const BookEntry& entry) {
    // childIndex counts from the start of the array, slot 0 included, so it needs no offset. A
    // leaf has count 0 and gives an empty vector.
    return std::vector<BookEntry>(layout.records.begin() + childIndex(entry),
                                  layout.records.begin() + childIndex(entry) + childCount(entry));
}

TEST(BookTree, WeightsCountWinTwoDrawOneLossZeroForTheMover) {
    BookTree tree;
    startBookTree(tree);
    add(tree, {e4, e5, nf3}, WinPoints, LossPoints);
    add(tree, {e4, e5}, DrawPoints, DrawPoints);
    add(tree, {e4, c5}, LossPoints, WinPoints);
    add(tree, {d4}, DrawPoints, DrawPoints);
    BookLayout layout;
    layOutBook(tree, layout);
    ASSERT_EQ(layout.rootCount, 2);
    // Roots come heaviest first: e4 has 3 points and d4 has 1, so e4 takes slot 1.
    EXPECT_EQ(bookMoveField(layout.records[1]), e4);
    EXPECT_EQ(bookWeight(layout.records[1]), 2u + 1u + 0u);
    EXPECT_EQ(bookMoveField(layout.records[2]), d4);
    EXPECT_EQ(bookWeight(layout.records[2]), 1u);
    EXPECT_EQ(childCount(layout.records[2]), 0);

    std::vector<BookEntry> replies = childrenOf(layout, layout.records[1]);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(bookMoveField(replies[0]), c5);  // heaviest first
    EXPECT_EQ(bookWeight(replies[0]), 2u);
    EXPECT_EQ(bookMoveField(replies[1]), e5);
    // Black lost the e4 e5 Nf3 game (0) and drew the e4 e5 one (1). Nf3 is White's move again, so
    // below it scores the full 2 for the win.
    EXPECT_EQ(bookWeight(replies[1]), 0u + 1u);
    std::vector<BookEntry> third = childrenOf(layout, replies[1]);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(bookWeight(third[0]), 2u);
    EXPECT_EQ(layout.positions, 3u);  // the root, after e4, after e4 e5
}

TEST(BookTree, AvoidMarksAMovePlayedOftenWithoutAPoint) {
    BookTree tree;
    startBookTree(tree);
    // e4 meets both conditions: exactly the minimum number of games, and no point in them.
    for (uint32_t i = 0; i < AvoidMinGames; ++i) add(tree, {e4}, LossPoints, WinPoints);
    // d4 stays one game short of the minimum, so it must not be marked although it also scored
    // nothing.
    for (uint32_t i = 0; i + 1 < AvoidMinGames; ++i) add(tree, {d4}, LossPoints, WinPoints);
    add(tree, {nf3}, DrawPoints, DrawPoints);
    // c5 has enough games, but the single draw below gives it a point and keeps the mark off.
    for (uint32_t i = 0; i < AvoidMinGames; ++i) add(tree, {c5}, LossPoints, WinPoints);
    add(tree, {c5}, DrawPoints, DrawPoints);
    BookLayout layout;
    layOutBook(tree, layout);
    for (int i = 1; i <= layout.rootCount; ++i) {
        const BookEntry& entry = layout.records[size_t(i)];
        EXPECT_EQ(isAvoided(entry), bookMoveField(entry) == e4) << bookMoveField(entry);
        if (bookMoveField(entry) == e4 || bookMoveField(entry) == d4) {
            // Weight 0 alone does not mean avoided: d4 and e4 both weigh 0, and the flag tells
            // them apart.
            EXPECT_EQ(bookWeight(entry), 0u);
        }
    }
}

TEST(BookTree, KeepsTheHeaviestRecordsPerNodeAndAtTheRoot) {
    BookTree tree;
    startBookTree(tree);
    // 150 root moves, move k scoring k + 1 draws; 100 replies to root move 0, reply k scoring k + 1.
    for (int k = 0; k < 150; ++k) {
        // Numbers from 1 to 150 serve as moves. A draw is worth one point, so move n ends with
        // weight n before any replies are added.
        for (int game = 0; game <= k; ++game) add(tree, {uint16_t(k + 1)}, DrawPoints, DrawPoints);
    }
    for (int k = 0; k < 100; ++k) {
        // These lines also pass through root move 150 and raise its weight by 1 + 2 + ... + 100 =
        // 5050, to 5200 in all. That makes it the heaviest root move.
        for (int game = 0; game <= k; ++game) add(tree, {uint16_t(150), uint16_t(k + 1)}, DrawPoints, DrawPoints);
    }
    BookLayout layout;
    layOutBook(tree, layout);
    ASSERT_EQ(layout.rootCount, BookRootKeep);
    // Starting from the largest weight turns the first comparison into a range check; later ones
    // check that the order never rises.
    uint32_t previous = BookMaxWeight;
    for (int i = 1; i <= layout.rootCount; ++i) {
        EXPECT_LE(bookWeight(layout.records[size_t(i)]), previous);
        previous = bookWeight(layout.records[size_t(i)]);
    }
    // The root move at place n weighs 150 - n + 1 from the second place on (149, 148, ...), so the
    // last one kept shows that the lightest moves were dropped.
    EXPECT_EQ(bookWeight(layout.records[size_t(layout.rootCount)]), 150u - BookRootKeep + 1);
    const BookEntry& busy = layout.records[1];  // move 150: 150 own games + 5050 replies
    EXPECT_EQ(bookMoveField(busy), 150);
    std::vector<BookEntry> replies = childrenOf(layout, busy);
    ASSERT_EQ(replies.size(), size_t(BookNodeKeep));
    EXPECT_EQ(bookWeight(replies.front()), 100u);
    EXPECT_EQ(bookWeight(replies.back()), 100u - BookNodeKeep + 1);
}

TEST(BookTree, ScalesHeavyNodesIntoEighteenBitsWithoutZeroingLightMoves) {
    BookTree tree;
    startBookTree(tree);
    // 200000 wins make 400000 points, more than the 262143 that 18 bits can hold, so the whole
    // node has to be scaled down.
    for (int i = 0; i < 200000; ++i) add(tree, {e4}, WinPoints, LossPoints);
    for (int i = 0; i < 100000; ++i) add(tree, {d4}, WinPoints, LossPoints);
    add(tree, {nf3}, DrawPoints, DrawPoints);
    BookLayout layout;
    layOutBook(tree, layout);
    ASSERT_EQ(layout.rootCount, 3);
    EXPECT_EQ(bookWeight(layout.records[1]), BookMaxWeight);
    // d4 has half of e4's points and must keep that ratio; the tolerance of 1 leaves room for
    // rounding.
    EXPECT_NEAR(double(bookWeight(layout.records[2])), BookMaxWeight / 2.0, 1.0);
    // One point scaled by 262143 / 400000 is about 0.66, which would truncate to 0. A move that
    // scored must keep at least weight 1.
    EXPECT_EQ(bookWeight(layout.records[3]), 1u);
}

TEST(BookTree, AMinimumGameCountLeavesRareMovesOut) {
    BookTree tree;
    startBookTree(tree);
    add(tree, {e4, e5}, DrawPoints, DrawPoints);
    add(tree, {e4, c5}, DrawPoints, DrawPoints);
    add(tree, {d4}, DrawPoints, DrawPoints);
    BookLayout layout;
    // With a minimum of 2 games, e4 stays because both lines pass through it. Its replies e5 and
    // c5 were played once each and drop out, as does d4.
    layOutBook(tree, layout, 2);
    ASSERT_EQ(layout.rootCount, 1);
    EXPECT_EQ(bookMoveField(layout.records[1]), e4);
    EXPECT_EQ(childCount(layout.records[1]), 0);
    // Slot 0 and e4. Dropped moves leave no unused records behind.
    EXPECT_EQ(layout.records.size(), 2u);
}

TEST(BookTree, AnEmptyTreeLaysOutAnEmptyBook) {
    BookTree tree;
    startBookTree(tree);
    BookLayout layout;
    layOutBook(tree, layout);
    EXPECT_EQ(layout.rootCount, 0);
    // Slot 0 is there even without moves, so the first root record would still be at index 1.
    EXPECT_EQ(layout.records.size(), 1u);
}

}  // namespace
