// Shared helpers of the position tests: table set-up, a FEN writer, a field-by-field board
// comparison and walks over legal-move trees.
#pragma once
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/eval/evaluate.h"
#include "engine/position/coordinates.h"
#include "engine/frontend/startUp.h"
#include "engine/position/makeMove.h"
#include "engine/position/moveGen.h"
#include "engine/position/readFen.h"
#include "engine/position/tables.h"

namespace positionTest {

inline void buildAllTables() {
    static bool built = false;
    if (built) return;
    startUp(1);
    built = true;
}

// The word of coordinate text such as "e2e4" plus `flags`; a fifth letter q, r, b or n adds that
// promotion.
inline Move wordOf(const char* text, int flags = 0) {
    const int from = squareFromText(text);
    const int to = squareFromText(text + 2);
    switch (text[4]) {
    case 'q': flags |= PromoteQueen; break;
    case 'r': flags |= PromoteRook; break;
    case 'b': flags |= PromoteBishop; break;
    case 'n': flags |= PromoteKnight; break;
    default: break;
    }
    return makeMoveWord(from, to, flags);
}

// Positions whose trees cover castling, en passant (with pins and checks), promotions and checks.
struct TreePosition {
    const char* fen;
    int depth;
};
constexpr TreePosition treePositions[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 2},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 3},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 2},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 2},
    {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -", 2},
    {"3k4/3p4/8/K1P4r/8/8/8/8 b - -", 3},
    {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3", 3},
    {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq -", 2},
    {"2K2r2/4P3/8/8/8/8/8/3k4 w - -", 3},
};

inline std::string squareText(int square) { return std::string{fileLetter(square), rankDigit(square)}; }

// Coordinate text, with "(ep)" after an en-passant capture.
inline std::string moveText(Move move) {
    char text[MoveCoordinatesBytes];
    writeMoveCoordinates(move, text);
    return std::string(text) + (isEnPassant(move) ? "(ep)" : "");
}

// Placement, side, castling and en-passant fields of the board.
inline std::string fenOf(const Board& board) {
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int piece = board.squares[makeSquare(file, rank)];
            if (piece == NoPiece) {
                ++empty;
                continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += pieceLetters[piece];
        }
        if (empty) fen += char('0' + empty);
        if (rank) fen += '/';
    }
    fen += board.sideToMove == White ? " w " : " b ";
    const char* rights = "KQkq";
    bool any = false;
    for (int i = 0; i < 4; ++i)
        if (board.state.castling & (1 << i)) fen += rights[i], any = true;
    if (!any) fen += '-';
    fen += ' ';
    fen += board.state.epSquare == NoSquare ? std::string("-") : squareText(board.state.epSquare);
    return fen;
}

// The first field in which two boards differ, or "" when they agree. `nodes` never counts; the
// move counters (positionIndex, ply, halfmoveClock, captureSquare, capturedPiece) only with
// `withCounters`.
inline std::string firstDifference(const Board& a, const Board& b, bool withCounters) {
#define POSITION_TEST_FIELD(field) \
    if (!(a.field == b.field)) return #field;
    for (int i = 0; i < 14; ++i) POSITION_TEST_FIELD(bitboards[i])
    POSITION_TEST_FIELD(rotDiagA1H8)
    POSITION_TEST_FIELD(rotDiagA8H1)
    POSITION_TEST_FIELD(rotFiles)
    POSITION_TEST_FIELD(rotPawns[0])
    POSITION_TEST_FIELD(rotPawns[1])
    POSITION_TEST_FIELD(key)
    POSITION_TEST_FIELD(pawnKey)
    if constexpr (!std::is_empty_v<EvalFields>)
        if (std::memcmp(&a.eval, &b.eval, sizeof(EvalFields)) != 0) return "eval";
    POSITION_TEST_FIELD(materialSig)
    POSITION_TEST_FIELD(state.epSquare)
    POSITION_TEST_FIELD(state.inCheck)
    POSITION_TEST_FIELD(state.castling)
    if constexpr (!std::is_empty_v<EvalState>)
        if (std::memcmp(&a.state.eval, &b.state.eval, sizeof(EvalState)) != 0) return "state.eval";
    POSITION_TEST_FIELD(pieceCount[0])
    POSITION_TEST_FIELD(pieceCount[1])
    POSITION_TEST_FIELD(kingSquare[0])
    POSITION_TEST_FIELD(kingSquare[1])
    POSITION_TEST_FIELD(sideToMove)
    for (int i = 0; i < 64; ++i) POSITION_TEST_FIELD(squares[i])
    if (withCounters) {
        POSITION_TEST_FIELD(positionIndex)
        POSITION_TEST_FIELD(ply)
        POSITION_TEST_FIELD(state.halfmoveClock)
        POSITION_TEST_FIELD(state.captureSquare)
        POSITION_TEST_FIELD(state.capturedPiece)
    }
#undef POSITION_TEST_FIELD
    return "";
}

// Calls visit(context) at every node of the legal-move tree of `depth` plies, root and leaves
// included.
template <class Visit>
void forEachNode(Position& context, int depth, const Visit& visit) {
    visit(context);
    if (depth == 0) return;
    Move list[MoveListCapacity];
    const int count = legalMoves(context.board, list);
    for (int i = 0; i < count; ++i) {
        UndoRecord record;
        saveState(context, record);
        makeMove(context, record, list[i], -1);
        forEachNode(context, depth - 1, visit);
        unmakeMove(context, record, list[i]);
    }
}

// Every legal move as a set of words, indexed by the word.
struct MoveSet {
    bool contains[65536] = {};
    int size = 0;
    void add(Move move) {
        if (!contains[move]) ++size;
        contains[move] = true;
    }
};

// A context of its own for each test that needs one; large, so never on the stack.
inline Position& scratchContext(int which) {
    static Position contexts[3];
    return contexts[which];
}

// Calls visit(node) at every node of every tree position's tree, each cut to `maxDepth` plies.
template <class Visit>
void forEachTreeNode(const Visit& visit, int maxDepth = 99) {
    for (const TreePosition& position : treePositions) {
        Position& context = scratchContext(0);
        readFen(context, position.fen);
        forEachNode(context, position.depth < maxDepth ? position.depth : maxDepth, visit);
    }
}

// Reads `fen` into scratch context 0, the tables built first.
inline Position& setUpContext(const char* fen) {
    buildAllTables();
    readFen(scratchContext(0), fen);
    return scratchContext(0);
}

inline const Board& setUpBoard(const char* fen) { return setUpContext(fen).board; }

}  // namespace positionTest
