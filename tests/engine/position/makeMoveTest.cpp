// Make, unmake and the null move: every field restored across whole trees, the board after each
// make equal to the same position read from FEN, and the key, castling and material edge cases.
#include "engine/position/keys.h"
#include "engine/position/makeMove.h"

#include <gtest/gtest.h>

#include "engine/position/boardCheck.h"
#include "tests/engine/position/positionTestSupport.h"

using namespace positionTest;

namespace {

// The Passive style's game phase; -1 in the styles that keep none.
template <class State>
int gamePhaseOf(const State& state) {
    // The requires test depends on the template parameter, so a state without the field drops this
    // branch at compile time instead of failing to build.
    if constexpr (requires { state.gamePhase; }) return state.gamePhase;
    return -1;
}

// The style's piece-square sums; false in the styles that keep none.
template <class Fields>
bool pieceSquareSumsOf(const Fields& fields, int sums[2]) {
    if constexpr (requires { fields.pstSum; }) {
        sums[0] = fields.pstSum[0];
        sums[1] = fields.pstSum[1];
        return true;
    }
    return false;
}

// Plays the moves with records from `records`, one per move.
void play(Position& context, UndoRecord* records, std::initializer_list<const char*> moves) {
    // `records` is a copy of the caller's pointer and advances only here, so a caller that plays
    // on passes `records + n` itself. saveState has to run before makeMove changes the board, and
    // the hint -1 leaves makeMove to work out whether the move gives check.
    for (const char* text : moves) {
        saveState(context, *records);
        makeMove(context, *records++, wordOf(text), -1);
    }
}

// Reads into scratch context 1, so the position under test in context 0 survives. It builds no
// tables; the callers have done so through setUpContext.
uint64_t keyOfFen(const char* fen) {
    Position& reference = scratchContext(1);
    readFen(reference, fen);
    return reference.board.key;
}

// Depth-first walk that makes each legal move, checks the new board against a fresh reading of its
// FEN, recurses, then unmakes and compares with a copy taken beforehand. `moves` adds up over the
// whole recursion.
struct MakeUnmakeWalk {
    Position& context;
    long moves = 0;

    void walk(int depth) {
        Move list[MoveListCapacity];
        const int count = legalMoves(context.board, list);
        for (int i = 0; i < count; ++i) {
            const Move move = list[i];
            const Board before = context.board;
            const bool isPawnMove = pieceType(before.squares[moveFrom(move)]) == Pawn;
            // An en-passant capture lands on an empty square, so the destination alone would miss
            // it.
            const bool captures = before.squares[moveTo(move)] != NoPiece || isEnPassant(move);
            UndoRecord record;
            saveState(context, record);
            const int inCheck = makeMove(context, record, move, -1);
            ++moves;
            const Board& after = context.board;
            const std::string where = fenOf(before) + " " + moveText(move);

            ASSERT_TRUE(boardIsConsistent(after)) << where;
            // Deeper levels overwrite this same context, so the comparison must be finished before
            // the recursion below.
            Position& reference = scratchContext(1);
            readFen(reference, fenOf(after).c_str());
            // false leaves out the move counters, which the text from fenOf does not carry; they
            // are checked one by one below.
            ASSERT_EQ(firstDifference(after, reference.board, false), "") << where;
            ASSERT_EQ(after.pawnKey, composePawnKey(after)) << where;
            ASSERT_EQ(inCheck, after.state.inCheck) << where;
            ASSERT_EQ(after.positionIndex, before.positionIndex + 1) << where;
            ASSERT_EQ(after.ply, before.ply + 1) << where;
            ASSERT_EQ(after.nodes, before.nodes + 1) << where;
            ASSERT_EQ(after.state.halfmoveClock, isPawnMove || captures ? 0 : before.state.halfmoveClock + 1) << where;
            // For en passant too this is the square the pawn lands on, not the one the captured
            // pawn stood on.
            ASSERT_EQ(after.state.captureSquare, captures ? moveTo(move) : NoSquare) << where;
            ASSERT_EQ(context.keyHistory[before.positionIndex], before.key) << where;

            if (depth > 1) walk(depth - 1);
            unmakeMove(context, record, move);
            // true adds the counters to the comparison. `nodes` stays out of it, so unmaking need
            // not lower the node count.
            ASSERT_EQ(firstDifference(context.board, before, true), "") << where;
            ASSERT_TRUE(boardIsConsistent(context.board)) << where;
            // A failed ASSERT returns only from the function it stands in, so each level has to
            // ask before trying its next move.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
};

TEST(MakeMove, UnmakeRestoresEveryFieldAndMakeMatchesTheFenOfTheNewPosition) {
    buildAllTables();
    long moves = 0;
    for (const TreePosition& position : treePositions) {
        Position& context = scratchContext(0);
        readFen(context, position.fen);
        ASSERT_TRUE(boardIsConsistent(context.board)) << position.fen;
        MakeUnmakeWalk walk{context};
        walk.walk(position.depth);
        if (::testing::Test::HasFatalFailure()) return;
        moves += walk.moves;
    }
    // Guards against walks that pass because they visited too little. The start position at depth
    // 3 alone gives 20 + 400 + 8902 = 9322 moves.
    EXPECT_GT(moves, 20000);
}

// The walks above compare the style's piece-square sums with sums from scratch; that comparison
// only means something when the tables hold values.
TEST(MakeMove, PieceSquareSumsComeFromFilledTables) {
    // Left unset unless the style keeps sums; the skip below returns before they could be read.
    int sums[2];
    if (!pieceSquareSumsOf(setUpBoard("4k3/8/8/8/8/8/1P6/RN2K3 w - -").eval, sums))
        GTEST_SKIP() << "this style keeps no piece-square sums";
    EXPECT_NE(sums[0], 0);
    EXPECT_NE(sums[1], 0);
}

TEST(MakeMove, DoubleStepSetsTheEnPassantSquareOnlyWhenAPawnCanTake) {
    Position& context = setUpContext(StartPositionText);
    UndoRecord records[8];
    play(context, records, {"e2e4"});
    EXPECT_EQ(context.board.state.epSquare, NoSquare);
    EXPECT_EQ(context.board.key, keyOfFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -"));

    // After e4e5 the white pawn stands beside f5, so f7f5 can be taken on f6: file 5, rank index
    // 5, 5 * 8 + 5 = 45. The earlier e2e4 had no black pawn next to it and set no square.
    play(context, records + 1, {"d7d5", "e4e5", "f7f5"});
    EXPECT_EQ(context.board.state.epSquare, 45);
    const uint64_t withoutEnPassant = keyOfFen("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq -");
    // The two keys may differ only by the en-passant key of file 45 & 7 = 5.
    EXPECT_EQ(context.board.key, withoutEnPassant ^ epKeys[5]);

    play(context, records + 4, {"g1f3"});
    EXPECT_EQ(context.board.state.epSquare, NoSquare);
    EXPECT_EQ(context.board.key, keyOfFen("rnbqkbnr/ppp1p1pp/8/3pPp2/8/5N2/PPPP1PPP/RNBQKB1R b KQkq -"));
}

TEST(MakeMove, CastlingMovesTheRookAndRookCapturesClearRights) {
    Position& context = setUpContext("r3k2r/7p/8/8/8/8/6B1/R3K2R w KQkq - 0 1");
    UndoRecord records[3];
    play(context, records, {"e1g1"});
    // A reference, so the later checks see the board after the moves still to come.
    const Board& board = context.board;
    EXPECT_EQ(board.state.castling, CastleBlackShort | CastleBlackLong);
    EXPECT_EQ(board.squares[5], makePiece(White, Rook));
    EXPECT_EQ(board.squares[7], NoPiece);
    EXPECT_EQ(board.kingSquare[White], 6);
    // The pawn move only passes the turn; the bishop then takes the rook on a8, which ends Black's
    // long castling but not the short.
    play(context, records + 1, {"h7h6", "g2a8"});
    EXPECT_EQ(board.state.castling, CastleBlackShort);
    EXPECT_EQ(board.key, keyOfFen("B3k2r/8/7p/8/8/8/8/R4RK1 b k -"));
}

TEST(MakeMove, CapturePromotionUpdatesMaterialAndPieceCounts) {
    Position& context = setUpContext("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    const Board& board = context.board;
    const uint32_t before = board.materialSig;
    const int phaseBefore = gamePhaseOf(board.state.eval);
    UndoRecord record;
    // White's counts fill the upper 16 bits and Black's the lower. From (1 << 16) + (1 << 10), the
    // pawn and the rook go and the queen adds 1 << 29, which is all that remains.
    play(context, &record, {"a7b8q"});
    // The mover: one pawn less, one queen more; the opponent: one rook less.
    EXPECT_EQ(board.materialSig, before - (1u << 16) + (1u << (13 + 16)) - (1u << 10));
    EXPECT_EQ(board.materialSig & 0xFFFF, 0u);                // the black rook is gone
    EXPECT_EQ(board.materialSig >> 16, 1u << 13);              // one queen, no pawn
    // Only the queen counts here: kings and pawns are not in pieceCount.
    EXPECT_EQ(board.pieceCount[White], 1);
    EXPECT_EQ(board.pieceCount[Black], 0);
    // A plain if, so the body compiles in the other styles too and relies on the -1 fallback of
    // gamePhaseOf.
    if (EvalStyle == Style::Passive) {
        // Taking the rook raises the phase by 2, the new queen lowers it by 4.
        EXPECT_EQ(gamePhaseOf(board.state.eval), phaseBefore + 2 - 4);
    }
    unmakeMove(context, record, wordOf("a7b8q"));
    EXPECT_EQ(board.materialSig, before);
}

TEST(MakeMove, HintIsStoredUnchanged) {
    Position& context = setUpContext(StartPositionText);
    UndoRecord record;
    saveState(context, record);
    // e2e4 gives no check, so a result of 1 shows that makeMove takes a hint other than -1 at its
    // word. A caller must pass a correct one.
    EXPECT_EQ(makeMove(context, record, wordOf("e2e4"), 1), 1);
    EXPECT_EQ(context.board.state.inCheck, 1);
}

TEST(MakeMove, NullMoveClearsEnPassantAndClockAndIsTakenBackExactly) {
    Position& context = setUpContext(StartPositionText);
    UndoRecord records[5];
    // The knight goes out and back while the black pawn reaches d4, so that e2e4 can be taken on
    // e3, square 2 * 8 + 4 = 20.
    play(context, records, {"g1f3", "d7d5", "f3g1", "d5d4", "e2e4"});
    const Board before = context.board;
    ASSERT_EQ(before.state.epSquare, 20);
    UndoRecord record;
    // makeNull takes no record, so what unmakeNull needs must be saved here first.
    saveState(context, record);
    makeNull(context);
    const Board& board = context.board;
    EXPECT_EQ(board.state.epSquare, NoSquare);
    EXPECT_EQ(board.state.halfmoveClock, 0);
    EXPECT_EQ(board.sideToMove, White);
    EXPECT_EQ(board.key, composeKey(board));
    EXPECT_EQ(keyAfterNull(before), board.key);  // the key fetched ahead of the null move
    EXPECT_EQ(board.positionIndex, before.positionIndex + 1);
    // Unlike a real move, a null move adds no node, though it does advance positionIndex.
    EXPECT_EQ(board.nodes, before.nodes);
    unmakeNull(context, record);
    EXPECT_EQ(firstDifference(board, before, true), "");
}

TEST(MakeMove, KeyHistoryEndIsNeverWrittenPastAndKeysStayExact) {
    // The history has 1024 entries; positions past it keep their keys by recomposition.
    struct Guarded {
        // The guard bytes must stay declared after the context, so that a write running off its
        // end lands in them.
        Position context;
        unsigned char after[64];
    };
    static Guarded guarded;
    std::memset(guarded.after, 0x5A, sizeof guarded.after);
    buildAllTables();
    Position& context = guarded.context;
    readFen(context, StartPositionText);
    // The first move stores its old key in the last entry, 1023; the next two start from indices
    // 1024 and 1025, which have no entry.
    context.board.positionIndex = KeyHistorySize - 1;
    UndoRecord records[3];
    const char* moves[] = {"g1f3", "g8f6", "b1c3"};
    uint64_t keys[4] = {context.board.key};
    for (int i = 0; i < 3; ++i) {
        play(context, records + i, {moves[i]});
        keys[i + 1] = context.board.key;
    }
    // Taken back in reverse order; keys[i] is the key from before move i.
    for (int i = 2; i >= 0; --i) {
        unmakeMove(context, records[i], wordOf(moves[i]));
        EXPECT_EQ(context.board.key, keys[i]) << i;
    }
    for (unsigned char byte : guarded.after) EXPECT_EQ(byte, 0x5A);
}

}  // namespace
