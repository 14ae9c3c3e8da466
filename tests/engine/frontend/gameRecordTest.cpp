// The game-level make and take-back: they keep the record and the game board in step, and a
// full record refuses moves instead of running past the key history.
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/startUp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/eval/evaluate.h"
#include "engine/frontend/setPosition.h"
#include "engine/position/readFen.h"
#include "engine/position/tables.h"
#include "engine/search/searchContext.h"
#include "engine/search/transpositionTable.h"

namespace {

class GameRecordTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        startUp(1);
    }
    static void TearDownTestSuite() { freeHashTable(); }
    void SetUp() override {
        resetGameRecord();
        setPosition(StartPositionText);
        refreshLegalMoves();
    }
};

TEST_F(GameRecordTest, MovesAndTakeBacksKeepBoardAndRecordInStep) {
    Board start = gameBoard();
    // Play the first legal move of each position for a while, then take every move back.
    for (int ply = 0; ply < 40 && gameRecord.legalCount > 0; ++ply) {
        ASSERT_TRUE(gameMake(gameRecord.legalList[0]));
        refreshLegalMoves();
        EXPECT_EQ(gameRecord.gamePly, ply + 1);
        EXPECT_EQ(gameBoard().positionIndex, ply + 1);
    }
    while (gameRecord.gamePly > 0) gameTakeBack();
    gameTakeBack();  // an empty record stays as it is
    refreshLegalMoves();
    EXPECT_EQ(gameRecord.gamePly, 0);
    EXPECT_EQ(gameRecord.legalCount, 20);
    Board after = gameBoard();
    after.nodes = start.nodes;  // make counts nodes; nothing else may differ
    EXPECT_EQ(std::memcmp(&after, &start, sizeof(Board)), 0);
}

TEST_F(GameRecordTest, FullRecordRefusesTheNextMove) {
    gameRecord.gamePly = MaxGamePlies - 1;
    EXPECT_FALSE(gameRecordFull());
    gameRecord.gamePly = MaxGamePlies;
    EXPECT_TRUE(gameRecordFull());
    Board before = gameBoard();
    EXPECT_FALSE(gameMake(gameRecord.legalList[0]));
    EXPECT_EQ(gameRecord.gamePly, MaxGamePlies);
    EXPECT_EQ(std::memcmp(&gameBoard(), &before, sizeof(Board)), 0);
    static_assert(MaxGamePlies + SearchPlyReserve <= KeyHistorySize);
}

}  // namespace
