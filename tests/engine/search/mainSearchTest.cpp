// The main search: mates at the right distance, stalemate and draws scored 0, legal results
// with legal lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/frontend/fixedDepthSearch.h"
#include "engine/position/makeMove.h"
#include "engine/search/mainSearch.h"
#include "engine/search/pvLine.h"
#include "searchTestSupport.h"

namespace {

using searchTest::coordinates;
using searchTest::gameMoveFromText;
using searchTest::setUpGame;

struct MateCase {
    const char* fen;
    const char* move;
    // From the view of the side to move, so the row with Black mating is positive as well. Each
    // ply before the mate costs one point: e2e8, the rook's capture and the recapture make
    // MateValue - 3.
    int score;
};

TEST(MainSearch, FindsMatesAtTheirDistance) {
    const MateCase cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1a8", MateValue - 1},
        {"r5k1/8/8/8/8/8/5PPP/6K1 b - -", "a8a1", MateValue - 1},
        {"2r3k1/5ppp/8/8/8/8/4RPPP/4R1K1 w - -", "e2e8", MateValue - 3},
    };
    for (const MateCase& c : cases) {
        setUpGame(c.fen);
        // Six plies are enough to reach the longest mate of the table, which takes three.
        searchFixedDepth(6);
        EXPECT_EQ(searchRecord.score, c.score) << c.fen;
        EXPECT_EQ(coordinates(searchRecord.bestMove), c.move) << c.fen;
    }
}

TEST(MainSearch, MatedSideScoresItsDistanceFromTheRoot) {
    setUpGame("R5k1/5ppp/8/8/8/8/8/6K1 b - -");
    SearchContext& context = gameContext();
    // Any distance above 0 will do; it shows that the score counts from the root and not from this
    // node. Black is already mated, so the result is 7 - MateValue.
    context.board.ply = 7;
    Move pv[PvLineLength];
    EXPECT_EQ(pvSearch(context, -MateValue, MateValue, 3, pv, 0), 7 - MateValue);
    // The score lies far below the bound 0 and is still returned unclipped.
    EXPECT_EQ(zeroWindowSearch(context, 0, 3, pv), 7 - MateValue);
    // A node without moves must end the line at once, or the caller would append stale moves to
    // its own.
    EXPECT_EQ(pv[0], 0);
}

TEST(MainSearch, StalemateScoresZero) {
    setUpGame("7k/5Q2/6K1/8/8/8/8/8 b - -");
    SearchContext& context = gameContext();
    Move pv[PvLineLength];
    EXPECT_EQ(pvSearch(context, -MateValue, MateValue, 4, pv, 0), 0);
    // The bound is tried above the draw score and equal to it, so the 0 cannot just be the bound
    // handed back.
    EXPECT_EQ(zeroWindowSearch(context, 1, 4, pv), 0);
    EXPECT_EQ(zeroWindowSearch(context, 0, 4, pv), 0);
    searchFixedDepth(5);
    EXPECT_EQ(searchRecord.bestMove, 0);
}

TEST(MainSearch, AvoidsStalematingWhenWinning) {
    // Qf7 and Qg7 are stalemate or lose the queen; the search must keep the win.
    setUpGame("7k/8/6K1/8/8/8/5Q2/8 w - -");
    searchFixedDepth(6);
    // A stalemate would score 0, so a result above 500 shows that the search stayed clear of it.
    EXPECT_GT(searchRecord.score, 500);
}

// White is a queen up; both knights go out and back, repeating the position.
void repeatPosition() {
    // Black starts without its queen, so a result of 0 later can't come from an even evaluation.
    setUpGame("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    for (const char* text : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
        Move move = gameMoveFromText(text);
        // A failed ASSERT leaves this helper but not the test that called it. The caller's check
        // of the halfmove clock stops the test if the four moves were not played.
        ASSERT_NE(move, 0) << text;
        ASSERT_TRUE(gameMake(move));
    }
}

TEST(MainSearch, ARepetitionInsideTheSearchScoresZero) {
    repeatPosition();
    SearchContext& context = gameContext();
    ASSERT_EQ(context.board.state.halfmoveClock, 4);
    // The search functions are called here without a root search around them, so the distance from
    // the root is set by hand.
    context.board.ply = 0;
    Move pv[PvLineLength];
    EXPECT_EQ(pvSearch(context, -MateValue, MateValue, 3, pv, 0), 0);
    EXPECT_EQ(zeroWindowSearch(context, 1, 3, pv), 0);
    EXPECT_EQ(zeroWindowSearch(context, 0, 3, pv), 0);
}

TEST(MainSearch, FiftyMoveRuleScoresZeroBeforeTheTable) {
    setUpGame("4k3/8/8/8/8/8/8/QQQ1K3 w - -");
    SearchContext& context = gameContext();
    // An exact 900 stored deep enough to answer the shallow calls below.
    storeHash(context.board.key, 0, 50, BoundExact, 900);
    // One hundred half-moves are fifty moves by each side. The draw test has to come before the
    // table lookup, or the stored 900 would be returned.
    context.board.state.halfmoveClock = 100;
    Move pv[PvLineLength];
    EXPECT_EQ(zeroWindowSearch(context, 1, 1, pv), 0);
    EXPECT_EQ(pvSearch(context, -MateValue, MateValue, 2, pv, 0), 0);
    // With the clock low again the same call finds the entry, which proves that it was there
    // during the two draw results.
    context.board.state.halfmoveClock = 3;
    EXPECT_EQ(zeroWindowSearch(context, 1, 1, pv), 900);  // the table's exact entry
}

// Plays the line on the game board, checking each move against the legal moves.
void expectLegalLine(const Move* line) {
    SearchContext& context = gameContext();
    UndoRecord undo[8];
    int made = 0;
    // Stops at the 0 that ends the line or after seven moves, which keeps the index inside undo.
    for (; made < 7 && line[made] != 0; ++made) {
        std::vector<Move> legal = searchTest::legalMoveList(context.board);
        ASSERT_NE(std::find(legal.begin(), legal.end(), line[made]), legal.end())
            << "ply " << made << " move " << coordinates(line[made]);
        // The state has to be saved before the move changes it; the loop below takes the moves
        // back last first, each with its own record.
        saveState(context, undo[made]);
        makeMove(context, undo[made], line[made], -1);
    }
    while (made-- > 0) unmakeMove(context, undo[made], line[made]);
}

TEST(MainSearch, PlaysLegalMovesWithLegalLines) {
    const char* fens[] = {
        "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
        "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/5pk1/6p1/3R4/7P/6P1/r4PK1/8 w - -",
        "8/P6k/8/8/8/8/6p1/K7 w - -",
        "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq -",
    };
    for (const char* fen : fens) {
        setUpGame(fen);
        // A copy, since gameBoard() returns the live board that the search works on.
        Board before = gameBoard();
        uint64_t nodes = searchFixedDepth(6);
        EXPECT_GT(nodes, 0u);
        EXPECT_EQ(searchRecord.depth, 6) << fen;
        EXPECT_EQ(searchRecord.pv[0], searchRecord.bestMove) << fen;
        // The board is restored, move counter included.
        const Board& after = gameBoard();
        EXPECT_EQ(after.key, before.key);
        EXPECT_EQ(after.nodes, before.nodes);
        EXPECT_EQ(after.ply, before.ply);
        EXPECT_EQ(after.positionIndex, before.positionIndex);
        EXPECT_EQ(std::memcmp(after.squares, before.squares, sizeof before.squares), 0);
        EXPECT_EQ(std::memcmp(after.bitboards, before.bitboards, sizeof before.bitboards), 0);
        // Comes after the comparisons because it plays on the same board.
        expectLegalLine(searchRecord.pv);
    }
}

}  // namespace
