// Move predicates: isValidMove against the legal list for every candidate word, givesCheck
// against make's own check test, and the en-passant and flag edge cases.
#include "engine/position/legality.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/position/attacks.h"
#include "tests/engine/position/positionTestSupport.h"

using namespace positionTest;

namespace {

// Positions that put the rarer check and pin rules to work at the root and one ply below.
constexpr const char* specialPositions[] = {
    "8/8/8/KPp4r/8/8/8/7k w - c6",           // en passant would open the own king's rank
    "8/8/8/kpP4R/8/8/8/7K w - b6",           // en passant opens the enemy king's rank
    "8/k7/8/8/3Pp3/8/8/4K1B1 b - d3",        // en passant would open a diagonal through d4
    "8/K7/8/8/3Pp3/8/8/4k1b1 b - d3",        // the same diagonal against the enemy king
    "8/4P3/8/8/8/4k3/8/K7 w - -",            // promotion looks through the vacated e7
    "3r2k1/4P3/8/8/8/8/8/K7 w - -",          // promotion and capture-promotion checks
    "8/8/8/8/8/8/8/2k1K2R w K -",            // castling checks along the vacated rank
    "5k2/8/8/8/8/8/8/4K2R w K -",            // castling checks along the rook's file
    "3k4/8/8/8/8/8/8/R3K3 w Q -",
    "4k3/8/8/8/1b6/8/3N4/4K2R w K -",        // pinned knight; discovered checks below
    "4k3/4r3/8/8/4N3/8/8/4K3 w - -",
    "k7/8/8/3N4/8/8/8/6KB w - -",
    "7k/8/5q2/8/3B4/8/1K6/8 w - -",           // a pinned bishop may move along the pin
};

std::vector<std::pair<const char*, int>> allTrees() {
    std::vector<std::pair<const char*, int>> trees;
    for (const TreePosition& position : treePositions) trees.emplace_back(position.fen, position.depth);
    for (const char* fen : specialPositions) trees.emplace_back(fen, 2);
    return trees;
}

TEST(Legality, TestPositionsLeaveTheSideNotToMoveOutOfCheck) {
    for (const auto& [fen, depth] : allTrees()) {
        const Board& board = setUpBoard(fen);
        EXPECT_FALSE(isAttacked(board, board.kingSquare[board.sideToMove ^ 1], board.sideToMove)) << fen;
    }
}

TEST(Legality, ValidMoveAcceptsExactlyTheLegalWords) {
    buildAllTables();
    long nodes = 0;
    for (const auto& [fen, depth] : allTrees()) {
        Position& context = scratchContext(0);
        readFen(context, fen);
        forEachNode(context, std::min(depth, 2), [&](Position& node) {
            const Board& board = node.board;
            if (board.state.inCheck) return;
            ++nodes;
            static MoveSet legal;
            legal = MoveSet{};
            Move list[MoveListCapacity];
            const int count = legalMoves(board, list);
            for (int i = 0; i < count; ++i) legal.add(list[i]);
            for (int from = 0; from < 64; ++from) {
                const bool ours = board.squares[from] != NoPiece && pieceColour(board.squares[from]) == board.sideToMove;
                // Every flag nibble from the own pieces; two samples from the other squares.
                const int flagSteps = ours ? 16 : 2;
                for (int flagIndex = 0; flagIndex < flagSteps; ++flagIndex) {
                    const int flags = ours ? flagIndex << 12 : flagIndex * PromoteQueen;
                    for (int to = 0; to < 64; ++to) {
                        const Move move = makeMoveWord(from, to, flags);
                        ASSERT_EQ(isValidMove(board, move), legal.contains[move])
                            << fenOf(board) << " " << moveText(move) << " word " << move;
                    }
                }
            }
        });
    }
    EXPECT_GT(nodes, 3000);
}

TEST(Legality, GivesCheckAgreesWithMakeForEveryLegalMove) {
    buildAllTables();
    long checks = 0;
    for (const auto& [fen, depth] : allTrees()) {
        Position& context = scratchContext(0);
        readFen(context, fen);
        forEachNode(context, depth, [&](Position& node) {
            Move list[MoveListCapacity];
            const int count = legalMoves(node.board, list);
            for (int i = 0; i < count; ++i) {
                const bool predicted = givesCheck(node.board, list[i]);
                const std::string before = fenOf(node.board);
                UndoRecord record;
                saveState(node, record);
                const bool made = makeMove(node, record, list[i], -1) != 0;
                unmakeMove(node, record, list[i]);
                ASSERT_EQ(predicted, made) << before << " " << moveText(list[i]);
                checks += made;
            }
        });
    }
    EXPECT_GT(checks, 1000);
}

TEST(Legality, EnPassantLineRules) {
    struct Case {
        const char* fen;
        const char* move;
        bool legal;
        bool checks;
    };
    const Case cases[] = {
        {"8/8/8/KPp4r/8/8/8/7k w - c6", "b5c6", false, false},
        {"8/8/8/kpP4R/8/8/8/7K w - b6", "c5b6", true, true},
        {"8/k7/8/8/3Pp3/8/8/4K1B1 b - d3", "e4d3", false, false},
        {"8/K7/8/8/3Pp3/8/8/4k1b1 b - d3", "e4d3", true, true},
        {"8/8/8/1KPp3r/8/8/8/7k w - d6", "c5d6", false, false},   // king next to the capturing pawn
        {"8/8/8/1KPp2nr/8/8/8/7k w - d6", "c5d6", true, false},   // a knight closes the rank
    };
    for (const Case& item : cases) {
        const Board& board = setUpBoard(item.fen);
        const Move move = wordOf(item.move, EnPassantFlag);
        EXPECT_EQ(isLegal(board, move), item.legal) << item.fen;
        EXPECT_EQ(isValidMove(board, move), item.legal) << item.fen;
        if (item.legal) {
            EXPECT_EQ(givesCheck(board, move), item.checks) << item.fen;
        }
    }
}

TEST(Legality, ValidMoveRejectsWordsThatDoNotFitThePosition) {
    struct Case {
        const char* fen;
        Move move;
        bool valid;
    };
    const char* enPassant = "4k3/8/8/3pP3/8/8/8/R3K3 w - d6 0 1";
    const char* promotion = "1n2k3/P7/8/8/8/8/8/R3K3 w - - 0 1";
    const Case cases[] = {
        {enPassant, wordOf("a1b3"), false},                     // not on a line
        {enPassant, wordOf("a1a8"), true},
        {enPassant, wordOf("a1e1"), false},                     // own piece on the to-square
        {enPassant, wordOf("e5d6", EnPassantFlag), true},
        {enPassant, wordOf("e5d6"), false},                     // en passant without its flag
        {enPassant, wordOf("e5e6", EnPassantFlag), false},      // flag on a push
        {enPassant, wordOf("a1a2", PromoteQueen), false},       // promotion flag on a rook move
        {enPassant, wordOf("e1d1", EnPassantFlag), false},
        {enPassant, wordOf("e1c1"), false},                     // no castling right
        {enPassant, wordOf("d5d4"), false},                     // the opponent's pawn
        {promotion, wordOf("a7a8"), false},                     // last rank without promotion
        {promotion, wordOf("a7a8", PromoteKnight), true},
        {promotion, wordOf("a7b8", PromoteRook), true},
        {promotion, wordOf("a7b8", 0x1000), false},             // promotion to a pawn
        {promotion, wordOf("a7b8", 0x6000), false},             // promotion to a king
        {promotion, wordOf("e1e2", PromoteBishop), false},
        {promotion, wordOf("a1a8"), false},                     // blocked by a7
        {"4k3/8/8/8/8/8/8/4K2n w K - 0 1", WhiteShortCastle, false},  // the right but no rook
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", WhiteShortCastle, true},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", BlackLongCastle, true},
        {"r3k3/8/8/8/8/8/8/4K3 b k - 0 1", BlackLongCastle, false},   // the other right
    };
    for (const Case& item : cases) {
        const Board& board = setUpBoard(item.fen);
        EXPECT_EQ(isValidMove(board, item.move), item.valid) << item.fen << " " << moveText(item.move)
                                                             << " flags " << (item.move >> 12);
    }
}

TEST(Legality, PinnedPiecesAreTheOnesShieldingTheKingFromAMatchingSlider) {
    const Board& board = setUpBoard("4k3/8/8/b7/7q/2N5/3P1N2/r2RK3 w - - 0 1");
    EXPECT_TRUE(isPinned(board, 13));   // f2 knight, against the h4 queen
    EXPECT_TRUE(isPinned(board, 3));    // d1 rook, against the a1 rook
    EXPECT_FALSE(isPinned(board, 11));  // d2 pawn: its own knight stands between it and the a5 bishop
    EXPECT_FALSE(isPinned(board, 18));  // c3 knight: d2 stands between it and the king
}

TEST(Legality, CastlingChecksAlongTheVacatedRankButIsNoQuietCheck) {
    // The quiet-check generator judges the rook's line with the king still on e1.
    const Board& board = setUpBoard("8/8/8/8/8/8/8/2k1K2R w K - 0 1");
    EXPECT_TRUE(givesCheck(board, WhiteShortCastle));
    Move list[MoveListCapacity];
    Move* end = generateQuietChecks(board, list);
    EXPECT_EQ(std::find(list, end, WhiteShortCastle), end);
}

}  // namespace
