// Move generation: perft against the reference counts, emission order, evasions against a
// make-and-test filter, the legal-move counter against the list, and the completeness of the
// quiet checks.
#include "engine/position/moveGen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/position/attacks.h"
#include "engine/position/legality.h"
#include "tests/engine/position/positionTestSupport.h"
#include "tools/perft.h"

using namespace positionTest;

namespace {

constexpr uint64_t LargestCountInUnitTests = 1000000;  // deeper counts are bench/perftSuite.sh's

struct PerftCase {
    std::string fen;
    std::vector<std::pair<int, uint64_t>> counts;  // (depth, leaves)
};

std::vector<PerftCase> readPerftFile() {
    std::vector<PerftCase> cases;
    std::ifstream file(QUILLON_DATA_DIR "/perft.epd");
    std::string line;
    while (std::getline(file, line)) {
        const size_t fenEnd = line.find(';');
        if (fenEnd == std::string::npos) continue;
        PerftCase item{line.substr(0, fenEnd), {}};
        std::istringstream fields(line.substr(fenEnd));
        std::string separator, label;
        uint64_t leaves;
        while (fields >> separator >> leaves) {
            // Fields read ";D1 20": the separator token carries the depth.
            label = separator.substr(separator.find('D') + 1);
            if (leaves <= LargestCountInUnitTests) item.counts.emplace_back(std::stoi(label), leaves);
        }
        cases.push_back(item);
    }
    return cases;
}

std::vector<Move> listOf(Move* begin, Move* end) { return std::vector<Move>(begin, end); }

std::vector<Move> words(std::initializer_list<const char*> texts) {
    std::vector<Move> moves;
    for (const char* text : texts) moves.push_back(wordOf(text));
    return moves;
}

// One test for the whole file: a process per line would cost more than the counting.
TEST(MoveGen, PerftMatchesEveryReferenceCountUpToAMillionLeaves) {
    buildAllTables();
    const std::vector<PerftCase> cases = readPerftFile();
    ASSERT_EQ(cases.size(), 167u);
    int counts = 0;
    for (size_t line = 0; line < cases.size(); ++line) {
        Position& context = scratchContext(0);
        readFen(context, cases[line].fen.c_str());
        for (const auto& [depth, leaves] : cases[line].counts) {
            EXPECT_EQ(perftCount(context, depth), leaves)
                << "perft.epd line " << line + 1 << ": " << cases[line].fen << " depth " << depth;
            ++counts;
        }
    }
    EXPECT_EQ(counts, 868);
}

TEST(MoveGen, StartPositionOrderIsKnightsThenSinglePushesThenDoublePushes) {
    const Board& board = setUpBoard(StartPositionText);
    Move list[MoveListCapacity];
    EXPECT_EQ(generateCaptures(board, list), list);
    EXPECT_EQ(list[0], NoMove);
    Move* end = generateQuiet(board, list);
    EXPECT_EQ(*end, NoMove);
    EXPECT_EQ(listOf(list, end), words({"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "b2b3", "c2c3", "d2d3", "e2e3",
                                        "f2f3", "g2g3", "h2h3", "a2a4", "b2b4", "c2c4", "d2d4", "e2e4", "f2f4",
                                        "g2g4", "h2h4"}));
    EXPECT_EQ(legalMoves(board, list), 20);
}

TEST(MoveGen, PieceMovesComeRookLinesThenDiagonalsThenKnights) {
    // The queen's orthogonal moves come with the rooks, its diagonal ones with the bishops.
    const Board& board = setUpBoard("4k3/8/8/8/8/8/8/NQ2K2B w - - 0 1");
    Move list[MoveListCapacity];
    Move* end = pieceMoves(board, list, ~occupied(board));
    EXPECT_EQ(listOf(list, end),
              words({"b1c1", "b1d1", "b1b2", "b1b3", "b1b4", "b1b5", "b1b6", "b1b7", "b1b8", "b1a2", "b1c2",
                     "b1d3", "b1e4", "b1f5", "b1g6", "b1h7", "h1g2", "h1f3", "h1e4", "h1d5", "h1c6", "h1b7",
                     "h1a8", "a1c2", "a1b3"}));
}

TEST(MoveGen, PromotionPushComesBeforeCapturePromotionAndUnderPromotionsAreAppendedFromTheEnd) {
    const Board& board = setUpBoard("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    Move list[MoveListCapacity];
    Move* end = generateCaptures(board, list);
    EXPECT_EQ(listOf(list, end), words({"b7b8q", "b7a8q"}));
    const int count = legalMoves(board, list);
    const Move b8 = makeMoveWord(49, 57), a8 = makeMoveWord(49, 56);
    // b7b8q, b7a8q, then the quiet king moves, then the a8 group, then the b8 group.
    ASSERT_GE(count, 8);
    const std::vector<Move> tail(list + count - 6, list + count);
    EXPECT_EQ(tail, (std::vector<Move>{Move(a8 | PromoteRook), Move(a8 | PromoteBishop), Move(a8 | PromoteKnight),
                                       Move(b8 | PromoteRook), Move(b8 | PromoteBishop), Move(b8 | PromoteKnight)}));
    EXPECT_EQ(list[0], b8 | PromoteQueen);
    EXPECT_EQ(list[1], a8 | PromoteQueen);
}

TEST(MoveGen, PawnCapturesGoTowardsTheAFileFirstAndFlagEnPassant) {
    const Board& board = setUpBoard("4k3/8/1n6/1pPp4/8/2p1p3/3P4/4K3 w - d6 0 1");
    Move list[MoveListCapacity];
    Move* end = generateCaptures(board, list);
    // Towards a: d2xc3, c5xb6; towards h: d2xe3, c5xd6 en passant.
    EXPECT_EQ(listOf(list, end), (std::vector<Move>{makeMoveWord(11, 18), makeMoveWord(34, 41), makeMoveWord(11, 20),
                                                    makeMoveWord(34, 43, EnPassantFlag)}));
}

TEST(MoveGen, EnPassantSquareWithoutThePawnThatPassedItIsNoTarget) {
    // Set-up text may name any en-passant square; only a real double step can be taken.
    for (const char* fen : {"4k3/8/8/8/3p4/8/8/4K3 b - e3 0 1", "4k3/8/8/3p4/8/8/8/4K3 b - e3 0 1",
                            "4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/8/8/8/1P6/4K3 w - a1 0 1",
                            "4k3/6p1/8/8/8/8/8/4K3 b - h8 0 1", "4k3/8/8/8/8/1p6/P7/4K3 w - b3 0 1"}) {
        const Board& board = setUpBoard(fen);
        Move list[MoveListCapacity];
        const int count = legalMoves(board, list);
        for (int i = 0; i < count; ++i) EXPECT_FALSE(isEnPassant(list[i])) << fen << " " << moveText(list[i]);
    }
    const Board& real = setUpBoard("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
    Move list[MoveListCapacity];
    EXPECT_EQ(generateCaptures(real, list) - list, 1);
    EXPECT_EQ(list[0], makeMoveWord(27, 20, EnPassantFlag));
}

TEST(MoveGen, LongCastlingPassesAnAttackedB1ButIsLegalOnlyWithC1Safe) {
    struct Case {
        const char* fen;
        bool generated;
        bool legal;
    };
    const Case cases[] = {
        {"1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", true, true},    // b1 attacked: still castles
        {"2r1k3/8/8/8/8/8/8/R3K3 w Q - 0 1", true, false},   // c1 attacked: generated, rejected
        {"3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", false, false},   // d1 attacked: not generated
        {"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", false, false},   // b1 occupied
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", true, true},
        {"4k3/8/8/8/8/8/8/4K1nR w K - 0 1", false, false},   // g1 occupied
        {"4k1r1/8/8/8/8/8/8/4K2R w K - 0 1", false, false},  // g1 attacked
        {"4k3/8/8/8/8/8/8/4K2n w K - 0 1", false, false},    // a right without the rook
        {"4k3/8/8/8/8/8/8/K6R w K - 0 1", false, false},     // a right without the king on e1
    };
    for (const Case& item : cases) {
        const Board& board = setUpBoard(item.fen);
        Move list[MoveListCapacity];
        Move* end = castlingMoves(board, list);
        const bool generated = end != list;
        EXPECT_EQ(generated, item.generated) << item.fen;
        if (generated) {
            EXPECT_EQ(isLegal(board, list[0]), item.legal) << item.fen;
        }
    }
}

TEST(MoveGen, KingCannotStepAlongTheCheckingLine) {
    const Board& board = setUpBoard("7k/8/8/8/4K3/8/8/4r3 w - - 0 1");
    ASSERT_TRUE(board.state.inCheck);
    EXPECT_FALSE(isAttacked(board, 36, Black));  // e5 looks safe while the king stands on e4
    Move list[MoveListCapacity];
    Move* end = generateEvasions(board, list);
    for (Move* move = list; move != end; ++move) EXPECT_NE(*move, makeMoveWord(28, 36));
    EXPECT_EQ(end - list, 6);  // d3, f3, d4, f4, d5, f5
}

TEST(MoveGen, DoubleCheckAllowsOnlyKingMoves) {
    const Board& board = setUpBoard("4k3/8/8/8/8/5n2/3Q4/r3K3 w - - 0 1");  // Ra1 and Nf3 both check
    Move list[MoveListCapacity];
    Move* end = generateEvasions(board, list);
    ASSERT_NE(end, list);
    for (Move* move = list; move != end; ++move) EXPECT_EQ(moveFrom(*move), 4) << moveText(*move);
}

TEST(MoveGen, EnPassantCaptureOfTheCheckerMayNotUncoverTheKing) {
    // Positions set up by text: before the double step the line was already open against the
    // king, so no game reaches them, but "setboard" does.
    const struct {
        const char* fen;
        const char* capture;
        bool legal;
        long evasions;
    } cases[] = {
        {"k7/b7/8/2pP4/3K4/8/8/8 w - c6 0 1", "d5c6(ep)", false, 6},  // the bishop behind the checker
        {"k7/q7/8/2pP4/3K4/8/8/8 w - c6 0 1", "d5c6(ep)", false, 6},  // a queen alike
        {"8/8/8/3k4/2Pp4/8/B7/K7 b - c3 0 1", "d4c3(ep)", false, 6},  // black's mirror image
        {"k7/8/8/2pP4/3K4/8/8/8 w - c6 0 1", "d5c6(ep)", true, 8},    // nothing behind: it stands
    };
    for (const auto& c : cases) {
        const Board& board = setUpBoard(c.fen);
        ASSERT_TRUE(board.state.inCheck) << c.fen;
        Move list[MoveListCapacity];
        Move* end = generateEvasions(board, list);
        bool found = false;
        for (Move* move = list; move != end; ++move) found = found || moveText(*move) == c.capture;
        EXPECT_EQ(found, c.legal) << c.fen;
        EXPECT_EQ(end - list, c.evasions) << c.fen;
        EXPECT_EQ(legalMoves(board, list), int(c.evasions)) << c.fen;
    }
}

TEST(MoveGen, EvasionsEqualTheLegalMovesWhenInCheck) {
    // Reference: captures and quiet moves without castling, made and tested for the own king.
    buildAllTables();
    int checkedNodes = 0;
    forEachTreeNode([&](Position& node) {
        const Board& board = node.board;
        if (!board.state.inCheck) return;
        ++checkedNodes;
        static MoveSet expected, emitted;
        expected = MoveSet{};
        emitted = MoveSet{};
        Move list[MoveListCapacity];
        Move* end = generateQuiet(board, generateCaptures(board, list));
        const int us = board.sideToMove;
        for (Move* move = list; move != end; ++move) {
            const bool castles = moveFrom(*move) == board.kingSquare[us] &&
                                 (moveTo(*move) - moveFrom(*move) == 2 || moveFrom(*move) - moveTo(*move) == 2);
            if (castles) continue;
            UndoRecord record;
            saveState(node, record);
            makeMove(node, record, *move, -1);
            if (!isAttacked(node.board, node.board.kingSquare[us], us ^ 1)) expected.add(*move);
            unmakeMove(node, record, *move);
        }
        end = generateEvasions(board, list);
        EXPECT_EQ(*end, NoMove);
        for (Move* move = list; move != end; ++move) {
            EXPECT_TRUE(expected.contains[*move]) << fenOf(board) << " extra " << moveText(*move);
            EXPECT_FALSE(emitted.contains[*move]) << fenOf(board) << " twice " << moveText(*move);
            emitted.add(*move);
        }
        EXPECT_EQ(emitted.size, expected.size) << fenOf(board);
    });
    EXPECT_GT(checkedNodes, 100);
}

TEST(MoveGen, LegalMoveCountEqualsTheLegalListOutOfCheck) {
    // The counter skips the list for unpinned pieces and pawns: pins, en passant, promotions
    // and castling across attacked squares in the tree positions must all come out the same.
    buildAllTables();
    int countedNodes = 0;
    forEachTreeNode([&](Position& node) {
        const Board& board = node.board;
        if (board.state.inCheck) return;
        ++countedNodes;
        Move list[MoveListCapacity];
        EXPECT_EQ(legalMoveCount(board), legalMoves(board, list)) << fenOf(board);
    });
    EXPECT_GT(countedNodes, 1000);
}

TEST(MoveGen, QuietChecksAreChecksAndCoverEveryLegalQuietCheck) {
    buildAllTables();
    int checkingMoves = 0;
    forEachTreeNode([&](Position& node) {
        const Board& board = node.board;
        if (board.state.inCheck) return;
        auto checksAfter = [&](Move move) {
            UndoRecord record;
            saveState(node, record);
            const int inCheck = makeMove(node, record, move, -1);
            unmakeMove(node, record, move);
            return inCheck != 0;
        };
        static MoveSet emitted;
        emitted = MoveSet{};
        Move list[MoveListCapacity];
        Move* end = generateQuietChecks(board, list);
        EXPECT_EQ(*end, NoMove);
        for (Move* move = list; move != end; ++move) {
            emitted.add(*move);
            EXPECT_EQ(board.squares[moveTo(*move)], NoPiece) << fenOf(board) << " " << moveText(*move);
            if (isLegal(board, *move)) {
                EXPECT_TRUE(checksAfter(*move)) << fenOf(board) << " no check: " << moveText(*move);
            }
        }
        end = generateQuiet(board, list);
        for (Move* move = list; move != end; ++move) {
            if (!isLegal(board, *move) || !checksAfter(*move)) continue;
            ++checkingMoves;
            EXPECT_TRUE(emitted.contains[*move]) << fenOf(board) << " missing " << moveText(*move);
        }
    });
    EXPECT_GT(checkingMoves, 100);
}

}  // namespace
