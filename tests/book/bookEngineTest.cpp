// The engine playing from a book over xboard: its first moves, the walk through the
// opponent's reply, and no book after "setboard" (MP build: "Quillon.dat" in its directory).
#include <gtest/gtest.h>

#include "tests/book/testBookFile.h"
#include "tests/support/processHarness.h"

using namespace bookTest;

namespace {

const char* const EngineBuild = "MP-x64-Active--Quillon";
constexpr int AnswerTimeoutMs = 15000;

class BookEngine : public testing::Test {
protected:
    void SetUp() override {
        directory = testDirectory();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(directory);  // the engine inherits it
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }
    // Sends `input` and answers the first "move" line that follows.
    std::string moveAfter(EngineProcess& engine, const std::string& input) {
        sendText(engine, input);
        std::string text = readUntil(engine, "move ", AnswerTimeoutMs);
        size_t at = text.find("move ");
        if (at == std::string::npos) return "(no move) " + text;
        std::string rest = text.substr(at);
        while (rest.find('\n') == std::string::npos) {
            std::string more = readUntil(engine, "\n", AnswerTimeoutMs);
            if (more.empty()) break;
            rest += more;
        }
        rest = rest.substr(0, rest.find_first_of("\r\n"));
        return rest.substr(0, rest.find_last_not_of(' ') + 1);  // the move text may be padded
    }
    std::filesystem::path directory;
    std::filesystem::path previous;
};

TEST_F(BookEngine, PlaysItsFirstMovesFromTheBookAndWalksThroughTheReply) {
    // e2e4 (5) -> [e7e5 (1) -> [g1f3 (3)]]
    writeFile(directory / "Quillon.dat", bookBytes(1, {record("e2e4", 5, 2, 1), record("e7e5", 1, 3, 1), record("g1f3", 3)}));
    EngineProcess engine = startEngine(EngineBuild, {});
    EXPECT_EQ(moveAfter(engine, "xboard\nnew\ngo\n"), "move e2e4");
    EXPECT_EQ(moveAfter(engine, "e7e5\n"), "move g1f3");
    sendText(engine, "quit\n");
    EXPECT_EQ(waitForExit(engine), 0);
}

TEST_F(BookEngine, AnswersAsBlackFromTheBook) {
    writeFile(directory / "Quillon.dat", bookBytes(1, {record("e2e4", 5, 2, 1), record("c7c5", 1)}));
    EngineProcess engine = startEngine(EngineBuild, {});
    EXPECT_EQ(moveAfter(engine, "xboard\nnew\ne2e4\n"), "move c7c5");
    sendText(engine, "quit\n");
    waitForExit(engine);
}

TEST_F(BookEngine, AGameSetUpBySetboardNeverUsesTheBook) {
    // A book move no search would choose at this depth, so its absence shows the book unused.
    writeFile(directory / "Quillon.dat", bookBytes(1, {record("g2g4", 5)}));
    EngineProcess engine = startEngine(EngineBuild, {});
    EXPECT_EQ(moveAfter(engine, "xboard\nnew\nsd 3\ngo\n"), "move g2g4");
    std::string searched = moveAfter(engine, "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\nsd 3\ngo\n");
    EXPECT_EQ(searched.rfind("move ", 0), 0u) << searched;
    EXPECT_NE(searched, "move g2g4");
    sendText(engine, "quit\n");
    waitForExit(engine);
}

}  // namespace
