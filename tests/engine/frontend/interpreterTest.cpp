// The interpreter in-process: command recognition, arguments, preconditions, answers, and
// what a move does in each state.
#include "engine/frontend/interpreter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/eval/evaluate.h"
#include "engine/frontend/commandLoop.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/setPosition.h"
#include "engine/frontend/startUp.h"
#include "engine/position/readFen.h"
#include "engine/position/tables.h"
#include "engine/search/searchLimits.h"
#include "engine/search/transpositionTable.h"

namespace {

// The tests drive the interpreter through global state and set `gameRecord.state` by hand where
// they need a search phase, so no search has to run.
class Interpreter : public testing::Test {
protected:
    static void SetUpTestSuite() {
        startUp(1);
    }
    static void TearDownTestSuite() { freeHashTable(); }

    // `searchRunning` and `deferredTakeBacks` are globals of their own and are reset beside the
    // record. The legal moves are refreshed after the position is set, because both `move` and the
    // tests' move lines depend on that list.
    void SetUp() override {
        resetGameRecord();
        searchRunning = false;
        deferredTakeBacks = 0;
        setPosition(StartPositionText);
        refreshLegalMoves();
        gameRecord.state = Waiting;
    }

    // Feeds one line as if it had been read from input. The whole buffer is zeroed first, so a
    // short line keeps no tail of a longer one and always ends in a zero byte, which `copy` does
    // not write.
    static int interpret(const std::string& line) {
        std::memset(gameRecord.inputLine, 0, InputLineBytes);
        line.copy(gameRecord.inputLine, InputLineBytes - 1);
        return interpretLine();
    }

    // Finds a move by its squares in the current legal list, so "e2e4" gives `NoMove` once the
    // list belongs to a position where it is not legal. Only four characters are read; for a
    // promotion the first match in the list would be returned.
    static Move move(const char* text) {
        int from = makeSquare(text[0] - 'a', text[1] - '1');
        int to = makeSquare(text[2] - 'a', text[3] - '1');
        for (int i = 0; i < gameRecord.legalCount; ++i) {
            Move m = gameRecord.legalList[i];
            if (moveFrom(m) == from && moveTo(m) == to) return m;
        }
        return NoMove;
    }
};

// A bare "sd" is still the command and reads its absent number as 0, while "sdx", "Sd", "sd8" and
// a leading blank make the line no command at all.
TEST_F(Interpreter, WordEndsAtEqualsSignOrBlankByte) {
    const struct {
        const char* line;
        int32_t maxDepth;
    } cases[] = {
        {"sd 8", 8},  {"sd=8", 8},     {"sd\t8", 8},   {"sd\xe9" "8", 8}, {"sd   12  x", 12},
        {"sd", 0},    {"sd ", 0},      {"sdx 5", 64},  {"Sd 8", 64},      {"sd8", 64},
        {"sd -3", -3}, {" sd 8", 64},
    };
    for (const auto& c : cases) {
        // 64 marks "not changed". It is put back for each row, so that an ignored line cannot pass
        // or fail on the depth the row before it left.
        gameRecord.maxDepth = 64;
        interpret(c.line);
        EXPECT_EQ(gameRecord.maxDepth, c.maxDepth) << '"' << c.line << '"';
    }
}

TEST_F(Interpreter, NumericArgumentsSetTheGameRecord) {
    interpret("st\t5");
    EXPECT_EQ(gameRecord.fixedMoveTime, 5000);
    // The clocks arrive in hundredths of a second and are kept in milliseconds: 30000 becomes
    // 300000. "st" and the increment of "level" arrive in seconds, so they are multiplied by 1000
    // instead.
    interpret("time 30000");
    EXPECT_EQ(gameRecord.engineClock, 300000);
    interpret("otim 3000");
    EXPECT_EQ(gameRecord.opponentClock, 30000);
    // From "2:30" only the 2 before the colon goes into `levelBase`.
    interpret("level 40 2:30 0");
    EXPECT_EQ(gameRecord.levelMoves, 40);
    EXPECT_EQ(gameRecord.levelBase, 2);
    EXPECT_EQ(gameRecord.levelIncrementMs, 0);
    // The fourth number is ignored; the increment of 12 seconds is stored as 12000.
    interpret("level 0 5 12 99");
    EXPECT_EQ(gameRecord.levelMoves, 0);
    EXPECT_EQ(gameRecord.levelBase, 5);
    EXPECT_EQ(gameRecord.levelIncrementMs, 12000);
    interpret("level 7");  // absent arguments read as 0
    EXPECT_EQ(gameRecord.levelBase, 0);
}

TEST_F(Interpreter, TimesTakeFractionsOnlyAfterProtover2) {
    const struct {
        int32_t version;
        const char* line;
        int32_t fixedMoveTime;
        int64_t incrementMs;
    } cases[] = {
        {1, "st 0.5", 0, 0},          {2, "st 0.5", 500, 0},       {2, "st 0.2", 200, 0},
        {1, "st 5", 5000, 0},         {2, "st 5", 5000, 0},        {2, "st 100000", 100000000, 0},
        {1, "level 0 0:10 0.1", NoFixedMoveTime, 0},  {2, "level 0 0:10 0.1", NoFixedMoveTime, 100},
        {2, "level 40 2:30 0.5", NoFixedMoveTime, 500}, {2, "level 40 5", NoFixedMoveTime, 0},
        {1, "level 0 2 12", NoFixedMoveTime, 12000},  {2, "level 0 2 12", NoFixedMoveTime, 12000},
    };
    for (const auto& c : cases) {
        // Each row starts from a fresh record, so a "level" row finds `NoFixedMoveTime` and not
        // the time of an earlier "st" row. The version is written after the reset, which would
        // otherwise be free to replace it.
        resetGameRecord();
        gameRecord.state = Waiting;
        gameRecord.protocolVersion = c.version;
        interpret(c.line);
        EXPECT_EQ(gameRecord.fixedMoveTime, c.fixedMoveTime) << c.version << ": " << c.line;
        EXPECT_EQ(gameRecord.levelIncrementMs, c.incrementMs) << c.version << ": " << c.line;
    }
}

TEST_F(Interpreter, Protocol2WordsAreLinesToIgnoreBefore) {
    // Before "protover 2" these lines are no commands: they change nothing.
    for (const char* line : {"nps 1000", "analyze", "result 1-0", "protover 1"}) {
        interpret(line);
        EXPECT_EQ(gameRecord.nodeRate, 0) << line;
        EXPECT_EQ(gameRecord.state, Waiting) << line;
        EXPECT_FALSE(gameRecord.analyseMode) << line;
        EXPECT_EQ(gameRecord.protocolVersion, 1) << line;
    }
    // The field is set directly, so what follows depends on the stored version and not on how a
    // "protover 2" line is handled.
    gameRecord.protocolVersion = 2;
    interpret("nps 1000");
    EXPECT_EQ(gameRecord.nodeRate, 1000);
    // A negative rate is stored as 0, the same value the record has before any "nps" line.
    interpret("nps -5");
    EXPECT_EQ(gameRecord.nodeRate, 0);
    EXPECT_EQ(interpret("analyze"), 1);
    EXPECT_EQ(gameRecord.state, Analysing);
    EXPECT_EQ(interpret("go"), 0);  // no own move while analysing
    EXPECT_EQ(gameRecord.state, Analysing);
    EXPECT_EQ(interpret("e2e4"), 1);  // the analysis starts again from the new position
    EXPECT_EQ(gameRecord.pendingMove, move("e2e4"));
    EXPECT_EQ(gameRecord.state, Analysing);
    EXPECT_EQ(interpret("exit"), 1);
    EXPECT_EQ(gameRecord.state, Waiting);
    EXPECT_FALSE(gameRecord.analyseMode);
    EXPECT_EQ(interpret("exit"), 0);  // not analysing: nothing to leave
    EXPECT_EQ(interpret("result 1/2-1/2 {agreed}"), 1);
    EXPECT_EQ(gameRecord.state, GameOver);
}

// The rows share one record and their order matters: "computer" sets the bit that "computer 0"
// then has to clear. Without an argument the flag is switched on, but an argument that is no
// number switches it off.
TEST_F(Interpreter, FlagCommands) {
    const struct {
        const char* line;
        uint8_t flag;
        bool set;
    } cases[] = {
        {"computer", computerOpponent, true}, {"computer 0", computerOpponent, false},
        {"computer 1", computerOpponent, true}, {"computer x", computerOpponent, false},
        {"post", postOn, true},   {"nopost", postOn, false},
        {"hard", ponderOn, true}, {"easy", ponderOn, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interpret(c.line), 0) << c.line;
        EXPECT_EQ((gameRecord.modeFlags & c.flag) != 0, c.set) << c.line;
    }
}

// One long sequence in which every line meets the state left by the one before, so the steps
// cannot be reordered freely.
TEST_F(Interpreter, PreconditionsAndAnswers) {
    EXPECT_EQ(interpret("go2"), 0);
    EXPECT_EQ(gameRecord.state, Waiting);
    EXPECT_EQ(interpret("?"), 0);  // only while thinking
    EXPECT_EQ(gameRecord.state, Waiting);
    EXPECT_EQ(interpret("go"), 0);
    EXPECT_EQ(gameRecord.state, Thinking);
    EXPECT_EQ(interpret("go"), 0);
    // While the engine thinks, the line is refused: the state stays and `fenText` still points at
    // the built-in text.
    EXPECT_EQ(interpret("setboard 8/8/8/8/8/8/8/8 w - -"), 0);
    EXPECT_EQ(gameRecord.state, Thinking);
    EXPECT_EQ(gameRecord.fenText, builtInFenText);
    EXPECT_EQ(interpret("?"), 1);
    EXPECT_EQ(interpret("easy"), 0);
    EXPECT_EQ(interpret("force"), 1);
    EXPECT_EQ(gameRecord.state, Waiting);
    EXPECT_TRUE(gameRecord.modeFlags & forceMode);
    EXPECT_EQ(interpret("undo"), 1);  // an empty record stays empty
    EXPECT_EQ(gameRecord.gamePly, 0);
    EXPECT_EQ(interpret("new"), 1);
    EXPECT_EQ(gameRecord.state, NewGame);
    // Set by hand to compare with the "easy" above: it returned 0 while thinking, but returns 1
    // while pondering.
    gameRecord.state = Pondering;
    EXPECT_EQ(interpret("easy"), 1);
    EXPECT_EQ(interpret("quit"), 1);
    EXPECT_EQ(gameRecord.state, Quit);
}

TEST_F(Interpreter, SetboardKeepsItsTextApartFromTheInputLine) {
    interpret("setboard 7k/8/8/8/8/8/8/K7 w - -");
    EXPECT_EQ(gameRecord.state, NewGame);
    // This compares addresses, not characters: `fenText` must have moved to other storage. The
    // later `EXPECT_STREQ` compares the text itself.
    EXPECT_NE(gameRecord.fenText, builtInFenText);
    interpret("xboard and more text");  // the next line must not change the position
    EXPECT_STREQ(gameRecord.fenText, "7k/8/8/8/8/8/8/K7 w - -");

    // Both fields are put back first, so the bare "setboard" is tested from a waiting game with
    // the built-in text, and must start a new game without replacing it.
    gameRecord.state = Waiting;
    gameRecord.fenText = builtInFenText;
    interpret("setboard");
    EXPECT_EQ(gameRecord.state, NewGame);
    EXPECT_EQ(gameRecord.fenText, builtInFenText);
}

// The interpreter only notes the move in `pendingMove` and does not make it, which is why the same
// "e2e4" can be sent again and again from one position.
TEST_F(Interpreter, MoveDependsOnTheState) {
    Move e2e4 = move("e2e4");
    ASSERT_NE(e2e4, NoMove);

    EXPECT_EQ(interpret("e2e4"), 1);
    EXPECT_EQ(gameRecord.pendingMove, e2e4);
    EXPECT_EQ(gameRecord.state, Thinking);

    gameRecord.state = Waiting;
    gameRecord.modeFlags |= forceMode;
    EXPECT_EQ(interpret("e2e4"), 1);
    EXPECT_EQ(gameRecord.state, Waiting);

    gameRecord.state = Thinking;  // a move while the engine thinks on its own time is dropped
    EXPECT_EQ(interpret("e2e4"), 0);
    // The step before left e2e4 pending, so `NoMove` shows that a dropped move also clears the old
    // entry.
    EXPECT_EQ(gameRecord.pendingMove, NoMove);

    gameRecord.state = GameOver;
    EXPECT_EQ(interpret("e2e4"), 0);
    // After the game's end the answer is 0 as well, yet here the move is recorded.
    EXPECT_EQ(gameRecord.pendingMove, e2e4);

    gameRecord.state = Waiting;
    EXPECT_EQ(interpret("E2E4"), 0);
    EXPECT_EQ(gameRecord.pendingMove, NoMove);
}

// The ponder list holds the moves to use once the expected move has been played. Three moves stand
// in for it here, a count that cannot be confused with the 20 of the start position.
TEST_F(Interpreter, PonderHitTurnsTheSearchIntoThinking) {
    Move expected = move("e2e4");
    gameRecord.ponderMove = expected;
    gameRecord.ponderLegalCount = 3;
    gameRecord.ponderLegalList[0] = move("g1f3");
    gameRecord.ponderLegalList[1] = move("d2d4");
    gameRecord.ponderLegalList[2] = move("a2a3");
    gameRecord.state = Pondering;
    searchLimits.mode = 0;

    // The miss has to come before the hit: the hit changes the state to `Thinking` and replaces
    // the legal list, and `move("d2d4")` below still looks in the start position's list.
    EXPECT_EQ(interpret("d2d4"), 1);  // another move stops the ponder search
    EXPECT_EQ(gameRecord.state, Pondering);
    EXPECT_EQ(gameRecord.pendingMove, move("d2d4"));

    EXPECT_EQ(interpret("e2e4"), 0);
    EXPECT_EQ(gameRecord.state, Thinking);
    // The mode was set to 0 above, so the 1 comes from the hit, which turns the running search
    // over to the engine's own time.
    EXPECT_EQ(searchLimits.mode, 1);
    EXPECT_EQ(gameRecord.legalCount, 3);
    EXPECT_EQ(gameRecord.legalList[2], gameRecord.ponderLegalList[2]);
}

TEST_F(Interpreter, CastlingWordsTakeTheSideOfTheMoveListNotOfTheBoard) {
    // A running search makes and unmakes moves on the game board: whatever side it has left
    // to move there, the word names the castling of the side whose moves the list holds.
    setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    // The list is built once, with White to move, and is not refreshed after the moves below. It
    // therefore stays White's while the side to move on the board changes.
    refreshLegalMoves();
    const Move searchMoves[] = {makeMoveWord(0, 1), makeMoveWord(56, 57), makeMoveWord(1, 2)};  // Rb1 Rb8 Rc1
    for (int32_t state : {Waiting, Pondering, Thinking}) {
        for (int made = 0; made <= 3; ++made) {
            // Each round starts from the same board and an empty record. After 1 or 3 moves Black
            // is to move on the board, but the words must still give e1g1 (4 to 6) and e1c1 (4 to
            // 2), even with the a1 rook gone from its square.
            setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
            gameRecord.gamePly = 0;
            gameRecord.state = state;
            for (int i = 0; i < made; ++i) gameMake(searchMoves[i]);
            EXPECT_EQ(parseMove("O-O"), makeMoveWord(4, 6)) << state << " " << made;
            EXPECT_EQ(parseMove("0-0-0"), makeMoveWord(4, 2)) << state << " " << made;
        }
    }
}

TEST_F(Interpreter, TakeBacksWaitWhileASearchOwnsTheBoard) {
    gameMake(move("e2e4"));
    refreshLegalMoves();
    searchRunning = true;
    EXPECT_EQ(interpret("undo"), 1);
    EXPECT_EQ(interpret("remove"), 1);
    EXPECT_EQ(gameRecord.gamePly, 1);
    // One for "undo" and two for "remove" are added up, while `gamePly` stays at 1 because the
    // board belongs to the search.
    EXPECT_EQ(deferredTakeBacks, 3);
    searchRunning = false;
    // With no search running the move is taken back at once and not counted for later.
    EXPECT_EQ(interpret("undo"), 1);
    EXPECT_EQ(gameRecord.gamePly, 0);
    EXPECT_EQ(gameRecord.legalCount, 20);
}

TEST_F(Interpreter, FullGameRecordRefusesMoves) {
    gameRecord.gamePly = MaxGamePlies;  // only the count matters to the refusal
    testing::internal::CaptureStdout();
    // The legal list from `SetUp` still contains e2e4, so the refusal comes from the full record
    // alone. It is reported with the same text as an illegal move.
    EXPECT_EQ(interpret("e2e4"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Illegal move: e2e4\n");
    EXPECT_EQ(gameRecord.pendingMove, NoMove);
    EXPECT_EQ(gameRecord.state, Waiting);
    gameRecord.gamePly = 0;
}

}  // namespace
