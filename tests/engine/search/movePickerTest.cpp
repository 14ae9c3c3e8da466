// The main search's move picker: every legal move exactly once, the phase order of hash move,
// captures, killers, quiet moves and losing captures, and the evasion orderings.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/search/movePicker.h"
#include "engine/search/searchStatistics.h"
#include "searchTestSupport.h"

namespace {

using searchTest::gameMoveFromText;
using searchTest::setUpGame;

// Runs a fresh picker to its end, which nextMove marks with 0. The picker works on the game board,
// so a position must be set up first, and killers or history have to be written before the call.
std::vector<Move> pickAll(Move hashMove, int* singleReply = nullptr) {
    MovePicker picker;
    int single = initPicker(gameContext(), picker, hashMove);
    if (singleReply) *singleReply = single;
    std::vector<Move> moves;
    while (Move move = nextMove(picker)) moves.push_back(move);
    return moves;
}

// Legal moves the picker must produce: all but the under-promotions.
std::vector<Move> searchableMoves() {
    std::vector<Move> moves = searchTest::legalMoveList(gameBoard());
    auto underPromotion = [](Move move) {
        return movePromotion(move) != 0 && movePromotion(move) != Queen;
    };
    // remove_if only moves the kept moves forward; erase then cuts off the tail.
    moves.erase(std::remove_if(moves.begin(), moves.end(), underPromotion), moves.end());
    // Sorted by move word so that the list can be compared with a sorted list of picks, whatever
    // order they came in.
    std::sort(moves.begin(), moves.end());
    return moves;
}

const char* const pickerPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
    "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3",
    "4k3/8/8/8/1b6/8/3P4/4K3 w - -",  // in check
};

TEST(MovePicker, YieldsEveryLegalMoveOnceWhateverTheHashMoveAndKillers) {
    for (const char* fen : pickerPositions) {
        setUpGame(fen);
        std::vector<Move> expected = searchableMoves();
        ASSERT_FALSE(expected.empty()) << fen;
        SearchContext& context = gameContext();
        // A legal hash move, a capture and an impossible word as killers.
        Move hash = expected[expected.size() / 2];
        context.killers[0][0] = expected.front();
        context.killers[0][1] = makeMoveWord(0, 63);
        // No hash move, a legal one, and d4 to e4, which is legal in none of these positions. A
        // table entry from another position can supply such a word, so the picker must drop it.
        for (Move hashMove : {Move(0), hash, makeMoveWord(27, 28)}) {
            std::vector<Move> picked = pickAll(hashMove);
            // The order is checked only out of check; evasions have their own test below.
            if (hashMove == hash && !gameBoard().state.inCheck) {
                ASSERT_FALSE(picked.empty());
                EXPECT_EQ(picked.front(), hash) << fen;
            }
            std::sort(picked.begin(), picked.end());
            // Comparing sorted lists catches a missing move, an illegal one and a move given
            // twice.
            EXPECT_EQ(picked, expected) << fen << " hash " << hashMove;
        }
    }
}

TEST(MovePicker, SingleReplyInCheck) {
    setUpGame("7k/8/8/8/8/8/6PP/r5K1 w - -");
    int single = 0;
    std::vector<Move> moves = pickAll(0, &single);
    EXPECT_EQ(single, 1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(searchTest::coordinates(moves[0]), "g1f2");

    setUpGame("R5k1/5ppp/8/8/8/8/8/6K1 b - -");  // mated: no evasion at all
    EXPECT_TRUE(pickAll(0, &single).empty());
    // The flag stays 1 with no evasion at all, so it means at most one reply and not exactly one.
    EXPECT_EQ(single, 1);

    // The d2 pawn stands between the bishop and the king, and White has several moves, so the flag
    // is 0.
    setUpGame("4k3/8/8/8/1b6/8/3P4/4K3 w - -");
    pickAll(0, &single);
    EXPECT_EQ(single, 0);
}

TEST(MovePicker, EqualOrBetterCapturesComeFirstLosingOnesLast) {
    setUpGame("4k3/8/4p3/3n4/8/1B6/8/4K3 w - -");  // bishop takes a defended knight
    // The pawn on e6 can recapture, so this is a trade of minor pieces. Such a trade still ranks
    // with the winning captures.
    EXPECT_EQ(searchTest::coordinates(pickAll(0).front()), "b3d5");
    setUpGame("4k3/8/4p3/3b4/8/2N5/8/4K3 w - -");  // knight takes a defended bishop
    EXPECT_EQ(searchTest::coordinates(pickAll(0).front()), "c3d5");

    // With the exchange values 100, 320 and 1000, the knight's capture comes to 100 - 320 + 100 =
    // -120 and the queen's to 100 - 1000 + 100 = -800. Both go behind the quiet moves, the cheaper
    // attacker first.
    setUpGame("4k3/8/2p5/3p4/8/2N5/8/3QK3 w - -");  // both captures of the defended pawn lose
    std::vector<Move> moves = pickAll(0);
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(searchTest::coordinates(moves[moves.size() - 2]), "c3d5");
    EXPECT_EQ(searchTest::coordinates(moves.back()), "d1d5");
}

TEST(MovePicker, CapturesByVictimThenAttacker) {
    // Pawn takes queen, knight takes queen, queen takes rook, then the rest.
    setUpGame("4k3/8/8/2q5/1P2r3/1N6/8/4Q2K w - -");
    // The victim decides first: both captures of the queen precede that of the rook. The attacker
    // breaks the tie, so the pawn comes before the knight.
    std::vector<Move> moves = pickAll(0);
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(searchTest::coordinates(moves[0]), "b4c5");
    EXPECT_EQ(searchTest::coordinates(moves[1]), "b3c5");
    EXPECT_EQ(searchTest::coordinates(moves[2]), "e1e4");
}

TEST(MovePicker, KillersFollowTheCapturesAndRepeatWhenTwoPliesShareOne) {
    setUpGame("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    SearchContext& context = gameContext();
    Move killer = gameMoveFromText("g2g3");
    Move other = gameMoveFromText("b1c3");
    // The picker looks up killers by ply, its own and those two plies earlier, so this must be set
    // before picking and must match the rows filled below.
    context.board.ply = 4;
    context.killers[4][0] = killer;
    context.killers[4][1] = other;
    context.killers[2][0] = killer;
    std::vector<Move> moves = pickAll(0);
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[0], killer);
    EXPECT_EQ(moves[1], other);
    EXPECT_EQ(moves[2], killer);
    // The killer comes once from each ply, since the two rows are not compared with each other.
    // The quiet phase then leaves it out, so the count stops at 2.
    EXPECT_EQ(std::count(moves.begin(), moves.end(), killer), 2);
    // Twenty legal moves of the start position plus the one repeat.
    EXPECT_EQ(moves.size(), 21u);
}

TEST(MovePicker, QuietMovesByHistoryAndRatioOnlyForThem) {
    setUpGame("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    SearchContext& context = gameContext();
    Move favourite = gameMoveFromText("h2h4");
    context.history[historyIndex(context.board, favourite)] = 500;
    // Hits sit in the low 16 bits and tries in the high 16.
    context.cutStats[historyIndex(context.board, favourite)] = 3u | 12u << 16;  // 3 of 12
    MovePicker picker;
    initPicker(context, picker, gameMoveFromText("e2e4"));
    EXPECT_EQ(nextMove(picker), gameMoveFromText("e2e4"));
    // The ratio is asked straight after its move was picked, since it depends on the picker's
    // state as well. A hash move gets the full ratio whatever its statistics say.
    EXPECT_EQ(pickedHistoryRatio(picker, gameMoveFromText("e2e4")), FullHistoryRatio);
    EXPECT_EQ(nextMove(picker), favourite);
    // 3 * 16384 / 12 = 4096, a quarter of the scale.
    EXPECT_EQ(pickedHistoryRatio(picker, favourite), 3u * 16384 / 12);
    EXPECT_EQ(nextMove(picker), gameMoveFromText("b1a3"));                    // generator order among equals
    EXPECT_EQ(pickedHistoryRatio(picker, gameMoveFromText("b1a3")), 16384u);  // hits 1, tries 1
}

TEST(MovePicker, EvasionOrdersPutTheHashMoveThenCaptures) {
    setUpGame("4k3/8/8/8/8/8/3p4/4K3 w - -");  // the pawn on d2 checks
    std::vector<Move> legal = searchTest::legalMoveList(gameBoard());
    ASSERT_EQ(legal.size(), 5u);
    // Zero-filled because orderEvasions gets no count: the 0 behind the fifth move ends the list.
    Move moves[MoveListCapacity] = {};
    int16_t keys[MoveListCapacity];
    std::copy(legal.begin(), legal.end(), moves);
    Move hash = gameMoveFromText("e1f1");
    orderEvasions(gameContext(), moves, keys, hash);
    EXPECT_EQ(moves[0], hash);
    // The largest int16_t, so no other key can pass it. Captures are lifted by 32703, which leaves
    // 64 below that top for 8 * victim - attacker.
    EXPECT_EQ(keys[0], 32767);
    EXPECT_EQ(searchTest::coordinates(moves[1]), "e1d2");
    EXPECT_EQ(keys[1], 8 * Pawn - King + 32703);
    EXPECT_EQ(keys[2], 4092);

    // Restores generator order after the first sort; the 0 behind the five moves is still in
    // place.
    std::copy(legal.begin(), legal.end(), moves);
    orderQuiescenceEvasions(gameContext(), moves);
    EXPECT_EQ(searchTest::coordinates(moves[0]), "e1d2");
    int rest = 1;
    for (Move move : legal) {
        if (searchTest::coordinates(move) != "e1d2") {
            // Behind the capture the other evasions must keep the order in which they were
            // generated.
            EXPECT_EQ(moves[rest++], move);
        }
    }
}

TEST(MovePicker, StableSortKeepsGeneratorOrderAmongEqualKeys) {
    Move moves[6] = {1, 2, 3, 4, 5, 6};
    int16_t keys[6] = {0, 5, 0, 5, -3, 7};
    sortMovesByKey(moves, keys, 6);
    // Highest key first: 7, then the two 5s as moves 2 and 4, the two 0s as 1 and 3, and -3 last.
    const Move expected[6] = {6, 2, 4, 1, 3, 5};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(moves[i], expected[i]);
}

TEST(MovePicker, CaptureKeys) {
    setUpGame("4k3/3P4/8/2q1pP2/1P6/8/8/4K3 w - e6");
    const Board& board = gameBoard();
    // A factor of 8 on the victim outweighs the difference between two attackers, so a better
    // victim always wins the comparison.
    EXPECT_EQ(captureKey(board, gameMoveFromText("b4c5")), 8 * Queen - Pawn);
    // The target square is empty, so the victim can't be read from the board; 7 is what a pawn
    // taking a pawn gives when Pawn is 1.
    EXPECT_EQ(captureKey(board, gameMoveFromText("f5e6")), 7);  // en passant
    // A promotion without a capture is keyed as if a queen had been taken, which puts it among the
    // best captures.
    EXPECT_EQ(captureKey(board, gameMoveFromText("d7d8q")), 8 * Queen - 1);
}

}  // namespace
