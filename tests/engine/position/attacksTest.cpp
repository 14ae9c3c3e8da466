// Attack queries against a slow square-by-square reference, their edge cases, and the
// passed-pawn-move test.
#include "engine/position/attacks.h"

#include <gtest/gtest.h>

#include "tests/engine/position/positionTestSupport.h"

using namespace positionTest;

namespace {

// Does the piece on `from` attack `target`? Walks the board square by square.
bool slowAttacks(const Board& board, int from, int target) {
    // `from` must hold a piece, which the caller checks first, because any type not named in the
    // switch is treated as a bishop.
    const int piece = board.squares[from];
    const int type = pieceType(piece);
    const int df = fileOf(target) - fileOf(from), dr = rankOf(target) - rankOf(from);
    const int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
    // Without this early exit a king or a slider would count as attacking its own square, since
    // zero offsets pass their tests below.
    if (from == target) return false;
    switch (type) {
    case Pawn:
        // The sign of `dr` matters only for pawns. What stands on the target is ignored, so an
        // empty diagonal square still counts as attacked.
        return adf == 1 && dr == (pieceColour(piece) == White ? 1 : -1);
    case Knight:
        return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
    case King:
        return adf <= 1 && adr <= 1;
    default: {
        const bool straight = df == 0 || dr == 0;
        const bool diagonal = adf == adr;
        // The walk below ends only on reaching the target, so unaligned squares must be rejected
        // first.
        if (!(type == Queen ? straight || diagonal : type == Rook ? straight : diagonal)) return false;
        const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
        // Both end squares are left out, so a piece on the target does not block. From a1 to d4
        // the step is (1, 1), and only b2 and c3 must be empty.
        for (int f = fileOf(from) + sf, r = rankOf(from) + sr; makeSquare(f, r) != target; f += sf, r += sr)
            if (board.squares[makeSquare(f, r)] != NoPiece) return false;
        return true;
    }
    }
}

TEST(Attacks, AttackersMatchASquareBySquareWalkInEveryTreeNode) {
    buildAllTables();
    long queries = 0;
    forEachTreeNode([&](Position& node) {
        const Board& board = node.board;
        for (int square = 0; square < 64; ++square) {
            // Indexed by colour, so one pass over the board serves both sides and their union.
            Bitboard expected[2] = {0, 0};
            for (int from = 0; from < 64; ++from)
                if (board.squares[from] != NoPiece && slowAttacks(board, from, square))
                    expected[pieceColour(board.squares[from])] |= Bitboard(1) << from;
            for (int colour : {Black, White}) {
                ASSERT_EQ(attackersOf(board, square, colour), expected[colour]) << fenOf(board) << " " << square;
                ASSERT_EQ(isAttacked(board, square, colour), expected[colour] != 0) << fenOf(board) << " " << square;
            }
            ASSERT_EQ(allAttackersOf(board, square), expected[0] | expected[1]);
            ++queries;
        }
    }, 2);
    // Each node adds 64 queries, so this needs at least 1563 nodes and fails if the tree walk ends
    // early.
    EXPECT_GT(queries, 100000);
}

TEST(Attacks, StartPositionAndAKingThatBlocksItsOwnRook) {
    const Board& start = setUpBoard(StartPositionText);
    EXPECT_TRUE(isAttacked(start, 21, White));   // f3: g1 knight, e2 and g2 pawns
    // Squares count from a1 = 0 by rank, so f3 is 2 * 8 + 5 = 21 and the bits are g1, e2 and g2.
    EXPECT_EQ(attackersOf(start, 21, White), (1ULL << 6) | (1ULL << 12) | (1ULL << 14));
    // The e2 pawn can advance to e4, but a push is not an attack.
    EXPECT_FALSE(isAttacked(start, 28, White));  // e4

    const Board& board = setUpBoard("7k/8/8/8/4K3/8/8/4R3 w - - 0 1");
    EXPECT_EQ(attackersOf(board, 36, White), 1ULL << 28);  // e5: the king only, not the e1 rook
}

TEST(Attacks, PassedPawnMoveLooksAheadOnThreeFiles) {
    struct Case {
        const char* fen;
        Move move;
        bool passed;
    };
    // Squares 28 to 36 are e4 to e5, and 53 to 45 are f7 to f6. Ahead means higher ranks for White
    // and lower ranks for Black.
    const Case cases[] = {
        {"4k3/8/3p4/8/4P3/8/8/4K3 w - - 0 1", makeMoveWord(28, 36), false},  // d6 ahead
        {"4k3/8/8/8/3pP3/8/8/4K3 w - - 0 1", makeMoveWord(28, 36), true},    // d4 is behind
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", makeMoveWord(4, 12), false},     // a king move
        {"4k3/5p2/8/8/8/8/8/4K3 b - - 0 1", makeMoveWord(53, 45), true},     // black, nothing below
        {"4k3/5p2/8/8/8/8/4P3/4K3 b - - 0 1", makeMoveWord(53, 45), false},  // e2 below on a neighbour file
    };
    for (const Case& item : cases) EXPECT_EQ(isPassedPawnMove(setUpBoard(item.fen), item.move), item.passed) << item.fen;
}

}  // namespace
