// The transposition table: window, replacement, depth-keeping hits, mate-score conversion,
// the zero-window usage rule, check words, reset and the principal-variation store. Built
// once for an SP and once for an MP build, whose check words differ.
#include <gtest/gtest.h>

#include "engine/position/makeMove.h"
#include "engine/search/searchContext.h"
#include "searchTestSupport.h"

namespace {

using searchTest::prepareEngine;

// Distinct keys that share the window at `index`.
uint64_t keyAt(uint32_t index, uint64_t tag) { return (tag << 32) | index; }

// The table must exist before it can be cleared, so prepareEngine comes first. Clearing before
// each test matters because the table is global and the tests reuse it. No game position is set up
// here; tests that need one call setUpGame themselves.
class TranspositionTable : public ::testing::Test {
protected:
    void SetUp() override {
        prepareEngine();
        clearHashTable();
        advanceHashAge();
    }
    // For keys that must be present. A miss fails the test but does not stop it, and the zeroed
    // hit is returned; tests that expect a miss call probeHash directly.
    static HashHit probe(uint64_t key) {
        HashHit hit{};
        EXPECT_TRUE(probeHash(key, hit)) << "key " << key;
        return hit;
    }
};

// A slot is two 64-bit words, so 1 MiB holds 65536 of them. Three spare slots come on top, so that
// a window of four can start at any index without wrapping.
TEST_F(TranspositionTable, SizeOfTheSmallestTable) {
    EXPECT_EQ(hashMask, 65535u);
    EXPECT_EQ(hashSlotCount, 65539u);
}

// The window at 65535 covers slots 65535 to 65538, the last one being hashSlotCount - 1.
TEST_F(TranspositionTable, WindowOfTheLastIndexRunsIntoTheSpareSlots) {
    for (uint64_t tag = 1; tag <= 4; ++tag) storeHash(keyAt(0xFFFF, tag), Move(tag), 10, BoundExact, 0);
    for (uint64_t tag = 1; tag <= 4; ++tag) {
        const HashEntry& slot = hashTable[0xFFFF + tag - 1];
        EXPECT_EQ(hashDataMove(slot.data), Move(tag));
        EXPECT_EQ(probe(keyAt(0xFFFF, tag)).move, Move(tag));
    }
}

TEST_F(TranspositionTable, StoredFieldsComeBack) {
    storeHash(keyAt(7, 1), 0x0abc, 9, BoundLower, -1234);
    HashHit hit = probe(keyAt(7, 1));
    EXPECT_EQ(hit.move, 0x0abc);
    EXPECT_EQ(hit.depth, 9);
    EXPECT_EQ(hit.bound, BoundLower);
    EXPECT_EQ(hit.score, -1234);
    EXPECT_EQ(hashDataAge(hashTable[7].data), int(hashAge));
    HashHit none;
    EXPECT_FALSE(probeHash(keyAt(7, 2), none));
}

// A shallower store for the same key may only fill in a missing move and refresh the age; depth,
// bound and score stay together as the deeper search left them.
TEST_F(TranspositionTable, ShallowerStoreKeepsTheDeeperResult) {
    uint64_t key = keyAt(100, 1);
    storeHash(key, 0, 8, BoundLower, 50);
    advanceHashAge();
    storeHash(key, 0x0123, 5, BoundUpper, -70);
    HashHit hit = probe(key);
    EXPECT_EQ(hit.depth, 8);
    EXPECT_EQ(hit.bound, BoundLower);
    EXPECT_EQ(hit.score, 50);
    EXPECT_EQ(hit.move, 0x0123);  // the stored move was 0
    EXPECT_EQ(hashDataAge(hashTable[100].data), int(hashAge));
    storeHash(key, 0x0456, 3, BoundUpper, -70);
    EXPECT_EQ(probe(key).move, 0x0123);  // a stored move stays
}

// From equal depth on, the new bound and score win, but a store without a move must not wipe out a
// known one, which still serves move ordering.
TEST_F(TranspositionTable, EqualDepthReplacesButKeepsAMoveForNone) {
    uint64_t key = keyAt(200, 1);
    storeHash(key, 0x0321, 6, BoundLower, 50);
    storeHash(key, 0, 6, BoundUpper, -20);
    HashHit hit = probe(key);
    EXPECT_EQ(hit.bound, BoundUpper);
    EXPECT_EQ(hit.score, -20);
    EXPECT_EQ(hit.move, 0x0321);
    storeHash(key, 0x0555, 7, BoundExact, 3);
    EXPECT_EQ(probe(key).move, 0x0555);
}

// All four entries share one generation, so depth decides first: tags 2 and 3 tie at 3, and the
// lower bound value 1 makes tag 3, in slot 302, the victim. The newcomer gets in although its
// depth of 1 is below all of them.
TEST_F(TranspositionTable, ReplacesTheShallowestWeakestSlot) {
    const int depths[4] = {5, 3, 3, 7};
    const int bounds[4] = {2, 2, 1, 3};
    for (int i = 0; i < 4; ++i) storeHash(keyAt(300, uint64_t(i + 1)), Move(i + 1), depths[i], bounds[i], 0);
    storeHash(keyAt(300, 9), 0x0999, 1, BoundExact, 0);
    HashHit hit;
    EXPECT_TRUE(probeHash(keyAt(300, 1), hit));
    EXPECT_TRUE(probeHash(keyAt(300, 2), hit));
    EXPECT_FALSE(probeHash(keyAt(300, 3), hit));
    EXPECT_TRUE(probeHash(keyAt(300, 4), hit));
    EXPECT_EQ(hashDataMove(hashTable[302].data), 0x0999);
}

// Tags 2 to 5 make four current entries for a window of four, so the old one has to give way even
// to entries of depth 1 without a bound.
TEST_F(TranspositionTable, OlderGenerationGoesFirstWhateverItsDepth) {
    storeHash(keyAt(400, 1), 1, 30, BoundExact, 0);
    advanceHashAge();
    for (uint64_t tag = 2; tag <= 4; ++tag) storeHash(keyAt(400, tag), Move(tag), 1, BoundNone, 0);
    storeHash(keyAt(400, 5), 5, 1, BoundNone, 0);
    HashHit hit;
    EXPECT_FALSE(probeHash(keyAt(400, 1), hit));  // deep and exact, but one generation old
    for (uint64_t tag = 2; tag <= 5; ++tag) EXPECT_TRUE(probeHash(keyAt(400, tag), hit)) << tag;
}

// MateValue is 29800. A mate 9 plies from the root, seen at ply 5, is 4 plies from that node and
// is stored as 29796; read at ply 3 it lies 7 plies from the root, 29793. Negative scores mirror
// this, and the threshold itself passes unchanged.
TEST_F(TranspositionTable, MateScoresAreStoredRelativeToThePosition) {
    int found = MateValue - 9;  // found at ply 5
    EXPECT_EQ(scoreToHash(found, 5), 29796);
    EXPECT_EQ(scoreFromHash(29796, 3), 29793);
    EXPECT_EQ(scoreToHash(-found, 5), -29796);
    EXPECT_EQ(scoreFromHash(-29796, 3), -29793);
    EXPECT_EQ(scoreToHash(MateThreshold, 5), MateThreshold);  // not a mate score
    EXPECT_EQ(scoreFromHash(-MateThreshold, 5), -MateThreshold);
}

// One hit, the node that asks, and the expected answer; `score` is compared only where `cuts` is
// true.
struct UsageCase {
    int hitDepth, bound, stored, nodeDepth, beta, ply;
    bool cuts;
    int score;
};

// A lower bound cuts when it reaches beta, an upper bound when it stays below. Mate scores are
// first moved to the node's ply: -29700 at ply 4 becomes -29696. That is below beta -29000, so the
// shallow hit still cuts; against beta -29800 it is not below, and depth 2 is too little for depth
// 6.
TEST_F(TranspositionTable, ZeroWindowUsageRule) {
    const UsageCase cases[] = {
        {6, BoundExact, 10, 6, 50, 0, true, 10},
        {5, BoundExact, 10, 6, 50, 0, false, 0},         // too shallow
        {6, BoundLower, 60, 6, 50, 0, true, 60},
        {6, BoundLower, 40, 6, 50, 0, false, 0},
        {6, BoundUpper, 40, 6, 50, 0, true, 40},
        {6, BoundUpper, 60, 6, 50, 0, false, 0},
        {2, BoundExact, -29700, 6, -29000, 4, true, -29696},  // a mate bound at any depth
        {2, BoundExact, -29700, 6, -29800, 4, false, 0},
        {2, BoundLower, 29700, 6, 29000, 4, true, 29696},
        {2, BoundUpper, 29700, 6, 0, 4, false, 0},            // upper bound of a winning mate
        {129, BoundNone, -MateValue, 6, 0, 0, false, 0},      // principal-variation entry
    };
    for (const UsageCase& c : cases) {
        HashHit hit{0x0111, c.hitDepth, c.bound, c.stored};
        int score = 0;
        bool cuts = hashCutsZeroWindow(hit, c.nodeDepth, c.beta, c.ply, score);
        EXPECT_EQ(cuts, c.cuts) << c.hitDepth << " " << c.bound << " " << c.stored;
        if (cuts) {
            EXPECT_EQ(score, c.score);
        }
    }
}

TEST_F(TranspositionTable, CheckWordOfTheBuild) {
    uint64_t key = keyAt(500, 77);
    storeHash(key, 0x0222, 4, BoundExact, 12);
    const HashEntry& slot = hashTable[500];
    // Combining check and data again gives the key back only if both words come from the same
    // store, which lets threads share the table without a lock.
    if constexpr (MultiThreaded) {
        EXPECT_EQ(slot.check, key ^ slot.data);
    } else {
        EXPECT_EQ(slot.check, key);
    }
}

TEST_F(TranspositionTable, TornSlotReadsAsEmptyInMultiThreadedBuilds) {
    uint64_t key = keyAt(600, 5);
    storeHash(key, 0x0222, 4, BoundExact, 12);
    // Another writer's data word under this writer's check word.
    hashTable[600].data ^= uint64_t(0x0333) << 32;
    HashHit hit;
    // The changed data no longer yields the key in a multi-threaded build, so the probe misses. A
    // single-threaded build compares the plain key and still hits.
    EXPECT_EQ(probeHash(key, hit), !MultiThreaded);
}

TEST_F(TranspositionTable, ResetHidesEveryEntry) {
    storeHash(keyAt(700, 1), 0x0444, 20, BoundExact, 99);
    advanceHashAge();
    resetHash();
    EXPECT_EQ(hashAge, 0u);
    for (int age = 0; age < 16; ++age) EXPECT_EQ(ageDistance[age], 0);
    HashHit hit;
    EXPECT_FALSE(probeHash(keyAt(700, 1), hit));
    // The depth of a reset slot reads 128, yet the depth 2 store below must replace it: this value
    // does not count as a deeper result.
    EXPECT_EQ(hashDataDepth(hashTable[700].data), 128);
    storeHash(keyAt(700, 1), 0x0555, 2, BoundUpper, -5);
    ASSERT_TRUE(probeHash(keyAt(700, 1), hit));
    EXPECT_EQ(hit.depth, 2);
    EXPECT_EQ(hit.move, 0x0555);
}

// Generations run modulo 16, so 17 steps from 0 end at 1. Distance counts backwards from the
// current one: age 0 is 1 step old, and age 2 is (1 - 2) mod 16 = 15.
TEST_F(TranspositionTable, AgeDistancesFollowTheGeneration) {
    resetHash();
    for (int i = 0; i < 17; ++i) advanceHashAge();
    EXPECT_EQ(hashAge, 1u);
    EXPECT_EQ(ageDistance[1], 0);
    EXPECT_EQ(ageDistance[0], 1);
    EXPECT_EQ(ageDistance[2], 15);
}

TEST_F(TranspositionTable, PrincipalVariationStoreLeavesMoveOnlyEntries) {
    searchTest::setUpGame("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    advanceHashAge();
    SearchContext& context = gameContext();
    uint64_t rootKey = context.board.key;
    Move line[4] = {searchTest::gameMoveFromText("e2e4"), 0, 0, 0};
    UndoRecord undo;
    saveState(context, undo);
    // The move is made on the game's own context so that the reply can be found in its legal list
    // and the child's key read. It must be taken back before storePv, which plays the line from
    // the root.
    makeMove(context, undo, line[0], -1);
    line[1] = searchTest::gameMoveFromText("e7e5");  // legal list of the game position after e2e4
    uint64_t childKey = context.board.key;
    storeHash(childKey, 0, 6, BoundLower, 30);  // the child already has an entry
    unmakeMove(context, undo, line[0]);
    storePv(context, line);
    EXPECT_EQ(context.board.key, rootKey);
    HashHit root = probe(rootKey);
    EXPECT_EQ(root.move, line[0]);
    EXPECT_EQ(root.depth, 129);
    EXPECT_EQ(root.bound, BoundNone);
    EXPECT_EQ(root.score, -MateValue);
    int score;
    // Depth 129 would satisfy any node depth, so it is BoundNone that keeps this entry from
    // cutting; it only supplies a move.
    EXPECT_FALSE(hashCutsZeroWindow(root, 60, 0, 0, score));
    HashHit child = probe(childKey);
    EXPECT_EQ(child.depth, 6);  // kept, with its bound and score, and given the line's move
    EXPECT_EQ(child.bound, BoundLower);
    EXPECT_EQ(child.score, 30);
    EXPECT_EQ(child.move, line[1]);
}

TEST_F(TranspositionTable, PrincipalVariationStoreStopsAtAnInvalidMove) {
    searchTest::setUpGame("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    // Squares count from a1 = 0 by ranks, so 12 is e2 and 36 is e5. The move has to be checked
    // before its position is stored, or the root would get an entry with an unplayable move.
    Move line[3] = {makeMoveWord(12, 36), 0, 0};  // e2e5: not a move
    storePv(gameContext(), line);
    HashHit hit;
    EXPECT_FALSE(probeHash(gameBoard().key, hit));
}

}  // namespace
