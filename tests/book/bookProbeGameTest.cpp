// probeBook as the driver asks it, from the game record, with "Quillon.dat" in the current directory (the MP builds'
// file name): the ply limit, the computer limit and a missing file.
#include <gtest/gtest.h>

#include <set>

#include "book/bookProbe.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/startUp.h"
#include "engine/position/moveGen.h"
#include "engine/position/readFen.h"
#include "engine/position/tables.h"
#include "tests/book/testBookFile.h"

using namespace bookTest;

namespace {

// The probe as the driver asks it, from the game record.
Move probeGame() {
    // Everything but the path comes from the global gameRecord, so the tests steer the probe by
    // changing its fields.
    return probeBook(gameRecord.gameMoves, gameRecord.gamePly, gameRecord.legalList, gameRecord.legalCount,
                     (gameRecord.modeFlags & computerOpponent) != 0, bookFilePath());
}

class BookProbeGame : public testing::Test {
protected:
    void SetUp() override {
        directory = testDirectory();
        previous = std::filesystem::current_path();
        // The book's path is a bare file name, so the working directory decides which file is
        // found.
        std::filesystem::current_path(directory);
        startUp(1);
        gameRecord.gamePly = 0;
        gameRecord.modeFlags = bookActive;
        static Position context;
        readFen(context, StartPositionText);
        // The list holds the start position's moves; tests that probe at a later ply must replace
        // it.
        gameRecord.legalCount = legalMoves(context.board, gameRecord.legalList);
    }
    void TearDown() override {
        // The old working directory comes back first, so the process is not left standing in a
        // removed directory.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    std::filesystem::path directory;
    std::filesystem::path previous;
};

TEST_F(BookProbeGame, PlaysFromQuillonDatInTheCurrentDirectory) {
    EXPECT_EQ(std::string(bookFilePath()), "Quillon.dat");
    EXPECT_EQ(probeGame(), 0) << "no file yet";
    writeFile(directory / "Quillon.dat", bookBytes(1, {record("e2e4", 5)}));
    EXPECT_EQ(probeGame(), engineMove("e2e4"));
    EXPECT_EQ(probeGame(), engineMove("e2e4")) << "a second probe reopens the file";
}

TEST_F(BookProbeGame, AnswersNoneFromGamePly128On) {
    // A chain of knight shuffles 129 nodes long, node p at record p + 1.
    const char* shuffle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::vector<BookEntry> chain;
    // The node for ply p is the single record p + 1 and points to record p + 2: ply 0 is record 1
    // and leads to record 2. The last one, record 129, has no children.
    for (uint32_t ply = 0; ply <= BookPlyLimit; ++ply) chain.push_back(record(shuffle[ply % 4], 1, ply + 2, ply < BookPlyLimit ? 1 : 0));
    writeFile(directory / "Quillon.dat", bookBytes(1, chain));
    for (int ply = 0; ply < BookPlyLimit; ++ply) gameRecord.gameMoves[ply] = engineMove(shuffle[ply % 4]);

    // The moves are never played on a board, so the legal list is set by hand. At ply 127 the
    // chain offers shuffle[127 % 4], which is shuffle[3].
    gameRecord.legalList[0] = engineMove(shuffle[3]);
    gameRecord.legalCount = 1;
    gameRecord.gamePly = BookPlyLimit - 1;
    EXPECT_EQ(probeGame(), engineMove(shuffle[3]));

    // 128 % 4 is 0, and record 129 does hold this move. The book could therefore still answer, and
    // only the ply limit explains the 0.
    gameRecord.legalList[0] = engineMove(shuffle[0]);
    gameRecord.gamePly = BookPlyLimit;
    // Offering a book move steps the generator, so an unchanged seed shows that no choice was
    // made.
    uint32_t seed = randomSeed;
    EXPECT_EQ(probeGame(), 0);
    EXPECT_EQ(randomSeed, seed) << "the book was not read";
}

// In order of weight the moves are b1a3 (80), b2b3 (70), c2c3 (60), then a2a3 (50) and the rest.
// The computer limit cuts after 60; without it seven of the eight appear.
TEST_F(BookProbeGame, AgainstAComputerOnlyTheThreeHeaviestArePlayed) {
    writeFile(directory / "Quillon.dat",
              bookBytes(8, {record("a2a3", 50), record("g1h3", 10), record("b1a3", 80), record("h2h3", 30),
                            record("b2b3", 70), record("e2e3", 20), record("c2c3", 60), record("d2d3", 40)}));
    std::set<Move> computer, human;
    gameRecord.modeFlags = bookActive | computerOpponent;
    // The sets must come out complete, so the number of draws has to be large enough for the
    // lightest allowed move to turn up.
    for (int i = 0; i < 600; ++i) computer.insert(probeGame());
    gameRecord.modeFlags = bookActive;
    for (int i = 0; i < 2000; ++i) human.insert(probeGame());
    EXPECT_EQ(computer, (std::set<Move>{engineMove("b1a3"), engineMove("b2b3"), engineMove("c2c3")}));
    EXPECT_EQ(human.size(), 7u);
}

}  // namespace
