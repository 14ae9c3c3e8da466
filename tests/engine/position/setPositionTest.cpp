// FEN reading: the forgiving reader's rules, and that no input writes outside the context.
#include "engine/position/readFen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/eval/evaluate.h"
#include "engine/frontend/setPosition.h"
#include "engine/frontend/startUp.h"
#include "engine/position/boardCheck.h"
#include "engine/position/tables.h"
#include "engine/search/searchContext.h"
#include "engine/search/transpositionTable.h"

namespace {

struct SetPositionTest : ::testing::Test {
    // gtest calls this once before the suite's first test, so the key tables compared below are
    // filled by then.
    static void SetUpTestSuite() {
        startUp(1);
    }
};

// A context between guard bytes, so that a stray write shows.
struct GuardedContext {
    // Members lie in memory in declaration order, so one array sits at lower addresses than the
    // context and the other at higher ones.
    unsigned char before[256];
    Position context;
    unsigned char after[256];
};

// One shared instance serves the tests that go through read(), which keeps a large object off the
// stack.
GuardedContext& guarded() {
    static GuardedContext instance;
    return instance;
}

// The result refers to the shared context, so the next read() overwrites it; a test that compares
// two positions must copy the first into a Board of its own. The context is not cleared here, so
// readFen starts from whatever the previous text left.
const Board& read(const char* text) {
    GuardedContext& g = guarded();
    std::memset(g.before, 0xA5, sizeof g.before);
    std::memset(g.after, 0x5A, sizeof g.after);
    readFen(g.context, text);
    return g.context.board;
}

// Has to be asked before the next read(), which refills both arrays and would hide the damage.
bool guardsIntact() {
    GuardedContext& g = guarded();
    for (unsigned char c : g.before) if (c != 0xA5) return false;
    for (unsigned char c : g.after) if (c != 0x5A) return false;
    return true;
}

// The game phase exists in the Passive build only.
void expectGamePhase(const EvalState& state, int phase) {
    // The lambda takes its argument as auto so that the requires test depends on a template
    // parameter. In ordinary code a missing gamePhase would be a compile error; here the check is
    // just left out.
    [phase](const auto& fields) {
        if constexpr (requires { fields.gamePhase; }) {
            EXPECT_EQ(fields.gamePhase, phase);
        }
    }(state);
}

TEST_F(SetPositionTest, StartPositionFields) {
    const Board& board = read(StartPositionText);
    EXPECT_EQ(board.bitboards[Black], 0xFFFF000000000000ull);
    EXPECT_EQ(board.bitboards[White], 0x000000000000FFFFull);
    EXPECT_EQ(board.kingSquare[Black], 60);
    EXPECT_EQ(board.kingSquare[White], 4);
    EXPECT_EQ(board.state.castling, 15);
    EXPECT_EQ(board.state.epSquare, -1);
    EXPECT_EQ(board.state.captureSquare, -1);
    EXPECT_EQ(board.sideToMove, White);
    // Seven of the sixteen men are counted: queen, two rooks, two bishops and two knights. Pawns
    // and the king are not.
    EXPECT_EQ(board.pieceCount[Black], 7);
    EXPECT_EQ(board.pieceCount[White], 7);
    // The signature packs one side into each 16-bit half, and the halves match because both sides
    // have the same men.
    EXPECT_EQ(board.materialSig & 0xFFFF, 10536u);
    EXPECT_EQ(board.materialSig >> 16, 10536u);
    EXPECT_EQ(board.squares[4], 14);
    EXPECT_EQ(board.squares[59], 5);
    EXPECT_EQ(pieceLetters[14], 'K');
    // Rebuilds the key from nothing: the four castling rights, SideKey for this position with
    // White to move, then one key for each occupied square. There is no en passant part because
    // epSquare is -1.
    uint64_t key = castleKeys[0] ^ castleKeys[1] ^ castleKeys[2] ^ castleKeys[3] ^ SideKey;
    for (int s = 0; s < 64; ++s) {
        if (board.squares[s]) key ^= pieceKeys[board.squares[s]][s];
    }
    EXPECT_EQ(board.key, key);
    EXPECT_TRUE(boardIsConsistent(board));
    expectGamePhase(board.state.eval, 0);
    // This read() replaces the position that `board` refers to, so it has to stay the last step.
    // With just kings and pawns the phase is 24 against 0 for the full set, so it rises as pieces
    // leave the board.
    expectGamePhase(read("4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - -").state.eval, 24);
}

struct FenCase {
    const char* text;
    int side;
    // Bits are K = 1, Q = 2, k = 4 and q = 8, so "Kq" gives 9 and "Qk" gives 6. The letters are
    // taken in the order KQkq: in "kK" the late K no longer counts, which leaves 4.
    int castling;
    int epSquare;
    const char* sameAs;  // another text that must give the identical board, or nullptr
};

TEST_F(SetPositionTest, FieldRulesTable) {
    // In the two-space row the second space is taken as the side, and a side byte that is not 'w'
    // gives Black. The rows whose text ends early come out as Black too.
    const FenCase cases[] = {
        {"8/8/8/8/8/8/8/8 w - -", White, 0, -1, nullptr},
        {"rnbqkbnr/pppppppp/--------/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", White, 15, -1, StartPositionText},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w KQkq -", Black, 0, -1, nullptr},  // two spaces
        {"4k3/8/8/8/8/8/8/4K3 w kK -", White, 4, -1, nullptr},
        {"4k3/8/8/8/8/8/8/4K3 b Kq -", Black, 9, -1, nullptr},
        {"4k3/8/8/8/8/8/8/4K3 b Qk -", Black, 6, -1, nullptr},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", Black, 15, 20, nullptr},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 45 3", Black, 15, 20,
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 45 80", White, 0, -1, "4k3/8/8/8/8/8/8/4K3 w - -"},
        {"4k3/8/8/8/8/8/8/4K3", Black, 0, -1, nullptr},       // text ends after the placement
        {"4k3/8/8/8/8/8/8/4K3 ", Black, 0, -1, nullptr},
        {"4k3/809/8/8/8/8/8/4K3 w - -", White, 0, -1, "4k3/8/8/8/8/8/8/4K3 w - -"},  // 0 and 9 skipped
        {"  \t4k3/8/8/8/8/8/8/4K3 w - -", White, 0, -1, "4k3/8/8/8/8/8/8/4K3 w - -"},
        {"", Black, 0, -1, nullptr},
    };
    for (const FenCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A copy, because the read() of sameAs below reuses the same storage.
        Board board = read(c.text);
        EXPECT_EQ(board.sideToMove, c.side);
        EXPECT_EQ(board.state.castling, c.castling);
        EXPECT_EQ(board.state.epSquare, c.epSquare);
        // Stays 0 even for the rows that end in "45 3" or "45 80": the move counters of the text
        // are ignored.
        EXPECT_EQ(board.state.halfmoveClock, 0);
        EXPECT_EQ(board.positionIndex, 0);
        EXPECT_TRUE(boardIsConsistent(board));
        if (c.sameAs) {
            Board other = read(c.sameAs);
            // Compares whole objects byte by byte, so fields without an expectation of their own
            // are covered as well.
            EXPECT_EQ(std::memcmp(&board, &other, sizeof board), 0);
        }
    }
}

TEST_F(SetPositionTest, EnPassantFieldEntersTheKeyWithoutAnyPawnCheck) {
    Board with = read("4k3/8/8/8/8/8/8/4K3 b - e3");
    Board without = read("4k3/8/8/8/8/8/8/4K3 b - -");
    EXPECT_EQ(with.state.epSquare, 20);
    // The texts differ in one field, so XOR cancels the keys of the kings and the side. What
    // remains is the key of the file: e3 is square 20, and 20 % 8 = 4.
    EXPECT_EQ(with.key ^ without.key, epKeys[4]);
}

TEST_F(SetPositionTest, InCheckIsComputedForTheSideToMove) {
    // The rook on e1 attacks the king on e8. The flag is set with Black to move and clear with
    // White to move, though the men stand the same.
    EXPECT_EQ(read("4k3/8/8/8/8/8/8/4R1K1 b - -").state.inCheck, 1);
    EXPECT_EQ(read("4k3/8/8/8/8/8/8/4R1K1 w - -").state.inCheck, 0);
    // With no king on the board the check test must still answer 0.
    EXPECT_EQ(read("8/8/8/8/8/8/8/8 w - -").state.inCheck, 0);
}

TEST_F(SetPositionTest, NinthSlashEndsThePlacementAndTheNextByteIsTheSide) {
    Board board = read("8/8/8/8/8/8/8/8/wKQ");
    // The slash after the last rank takes the place of the usual space, and no space follows the
    // side either: 'w' is the side, then K and Q give 1 + 2 = 3.
    EXPECT_EQ(board.sideToMove, White);
    EXPECT_EQ(board.state.castling, 3);
}

TEST_F(SetPositionTest, OverlongRanksAndGarbageNeverWriteOutsideTheBoard) {
    const char* texts[] = {
        "pppppppppppppppppppppppppppppppp/KKKKKKKKKKKKKKKKKKKKK w KQkq h8",
        "88888888/88888888/8/8/8/8/8/8 w",
        "7kQQQQQQQQQQQ/8/8/8/8/8/8/K7 w - -",
        "////////////////////////////////",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Board board = read(text);
        EXPECT_TRUE(guardsIntact());
        EXPECT_LE(popCount(board.bitboards[Black]), MaxMenPerSide);
        EXPECT_LE(popCount(board.bitboards[White]), MaxMenPerSide);
    }
    // Seventeen white men: the last one read (on h1) is dropped.
    Board crowded = read("4k3/8/8/8/8/KQQQQQQQ/QQQQQQQQ/7Q w - -");
    // The three white ranks hold 8 + 8 + 1 men, one more than the limit.
    EXPECT_EQ(popCount(crowded.bitboards[White]), MaxMenPerSide);
    EXPECT_EQ(crowded.squares[7], NoPiece);
    // Random bytes from an alphabet rich in FEN characters.
    const char alphabet[] = "pnbrqkPNBRQK12345678/- wbKQkqaeh09\t\x80\xff";
    uint32_t state = 12345;
    char text[200];
    for (int trial = 0; trial < 5000; ++trial) {
        // At most 189, so the terminator written at text[length] fits the 200 bytes.
        int length = int(state % 190);
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            // The upper bits choose the letter because the low bits of such a generator repeat
            // after short periods. The - 1 leaves out the closing null, which would cut a text
            // short.
            text[i] = alphabet[(state >> 16) % (sizeof alphabet - 1)];
        }
        text[length] = 0;
        // This step is needed when length is 0: the inner loop then leaves state alone, and
        // without it each later trial would be empty too.
        state = state * 1103515245u + 12345u;
        Board board = read(text);
        ASSERT_TRUE(guardsIntact()) << text;
        for (int s = 0; s < 64; ++s) {
            int piece = board.squares[s];
            ASSERT_TRUE(piece == 0 || (pieceType(piece) >= Pawn && pieceType(piece) <= King));
            // The square array and the bitboards must tell the same story whatever the text was.
            ASSERT_EQ(piece != 0, (occupied(board) >> s & 1) != 0);
        }
    }
}

TEST_F(SetPositionTest, SetPositionResetsTheGameBoardsHistory) {
    setPosition(StartPositionText);
    Board& board = gameBoard();
    EXPECT_EQ(board.positionIndex, 0);
    // Each half of the word starts at 1, one count for hits and one for tries, so the ratio of an
    // unused entry has no zero divisor. First and last entry are checked to catch a reset that
    // stops short.
    EXPECT_EQ(gameContext().cutStats[0], 0x00010001u);
    EXPECT_EQ(gameContext().cutStats[HistorySize - 1], 0x00010001u);
    EXPECT_TRUE(boardIsConsistent(board));
}

}  // namespace
