// Make, unmake and the null move. The men move through the placement primitives; unmake plays
// them back, restores the state block from the undo record and takes the key from the key
// history. Debug builds check the whole board on entry and exit.
#include "engine/position/makeMove.h"

#include <cassert>

#include "engine/position/attacks.h"
#include "engine/position/boardCheck.h"
#include "engine/position/keys.h"
#include "engine/position/placement.h"
#include "engine/position/tables.h"

namespace {

// Where the rook of a castling move starts and ends, by the king's to-square.
inline int castlingRookFrom(int kingTo) { return fileOf(kingTo) == 6 ? kingTo + 1 : kingTo - 2; }
inline int castlingRookTo(int kingTo) { return fileOf(kingTo) == 6 ? kingTo - 1 : kingTo + 1; }

inline bool isCastling(int moverType, int from, int to) {
    return moverType == King && (to - from == 2 || from - to == 2);
}

}  // namespace

void saveState(Position& position, UndoRecord& record) {
    const Board& board = position.board;
    record.state = board.state;
    // Past the end of the history the key is not kept; unmake composes it instead.
    if (board.positionIndex < KeyHistorySize) position.keyHistory[board.positionIndex] = board.key;
}

int makeMove(Position& position, UndoRecord& record, Move move, int checkHint) {
    (void)record;  // saveState filled it
    Board& board = position.board;
    assert(boardIsConsistent(board));
    StateBlock& state = board.state;
    const int side = board.sideToMove;
    const int other = side ^ 1;
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int mover = board.squares[from];
    const int moverType = pieceType(mover);
    int captured = board.squares[to];
    int captureAt = to;

    // Castling rights lost by a king or rook leaving, or a rook being taken, on its square.
    const int rights = state.castling & castleMask[from] & castleMask[to];
    board.key ^= castleChangeKeys[state.castling ^ rights];
    state.castling = uint8_t(rights);

    ++board.ply;
    ++board.positionIndex;
    board.sideToMove = uint8_t(other);
    board.key ^= SideKey;

    // An en-passant square lives for one move only.
    if (state.epSquare != NoSquare) {
        board.key ^= epKeys[fileOf(state.epSquare)];
        state.epSquare = NoSquare;
    }

    ++state.halfmoveClock;
    if (moverType == Pawn) {
        state.halfmoveClock = 0;
        if (isEnPassant(move)) {
            captured = makePiece(other, Pawn);
            captureAt = to - epCaptureOffset[side];
        }
    }
    state.capturedPiece = uint8_t(captured);
    state.captureSquare = NoSquare;
    if (captured != NoPiece) {
        removePiece(board, captured, captureAt);
        state.captureSquare = int8_t(to);
        state.halfmoveClock = 0;
    }

    movePiece(board, mover, from, to);
    if (moverType == Pawn) {
        if (const int promotion = movePromotion(move); promotion != 0) {
            removePiece(board, mover, to);
            putPiece(board, makePiece(side, promotion), to);
        } else if ((to - from == 16 || from - to == 16) && (epNeighbours[to] & piecesOf(board, Pawn, other))) {
            // Only a square that an enemy pawn can take on becomes the en-passant square.
            state.epSquare = int8_t((from + to) / 2);
            board.key ^= epKeys[fileOf(to)];
        }
    } else if (isCastling(moverType, from, to)) {
        movePiece(board, makePiece(side, Rook), castlingRookFrom(to), castlingRookTo(to));
    }

    // Check, from the caller's hint when it has one.
    state.inCheck = uint8_t(checkHint >= 0 ? checkHint : isAttacked(board, board.kingSquare[other], side));

    ++board.nodes;
    assert(boardIsConsistent(board));
    return state.inCheck;
}

void unmakeMove(Position& position, const UndoRecord& record, Move move) {
    Board& board = position.board;
    assert(boardIsConsistent(board));
    const int side = board.sideToMove ^ 1;
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int promotion = movePromotion(move);
    const int captured = board.state.capturedPiece;

    if (promotion) {
        removePiece(board, makePiece(side, promotion), to);
        putPiece(board, makePiece(side, Pawn), to);
    }
    const int mover = board.squares[to];
    const int moverType = pieceType(mover);
    movePiece(board, mover, to, from);
    if (isCastling(moverType, from, to)) {
        movePiece(board, makePiece(side, Rook), castlingRookTo(to), castlingRookFrom(to));
    }
    if (board.state.captureSquare != NoSquare) {
        const bool enPassant = moverType == Pawn && isEnPassant(move);
        putPiece(board, captured, enPassant ? to - epCaptureOffset[side] : to);
    }

    --board.positionIndex;
    --board.ply;
    board.sideToMove = uint8_t(side);
    board.state = record.state;
    // Past the end of the key history the key was not saved.
    board.key = board.positionIndex < KeyHistorySize ? position.keyHistory[board.positionIndex] : composeKey(board);
    assert(boardIsConsistent(board));
}

void makeNull(Position& context) {
    Board& board = context.board;
    ++board.ply;
    ++board.positionIndex;
    board.sideToMove ^= 1;
    board.key ^= SideKey;
    if (board.state.epSquare != NoSquare) {
        board.key ^= epKeys[fileOf(board.state.epSquare)];
        board.state.epSquare = NoSquare;
    }
    board.state.captureSquare = NoSquare;
    board.state.halfmoveClock = 0;
    board.state.inCheck = 0;
}

void unmakeNull(Position& context, const UndoRecord& record) {
    Board& board = context.board;
    --board.positionIndex;
    --board.ply;
    board.sideToMove ^= 1;
    board.state.halfmoveClock = record.state.halfmoveClock;
    board.state.epSquare = record.state.epSquare;
    board.state.captureSquare = record.state.captureSquare;
    board.state.inCheck = record.state.inCheck;
    board.key = board.positionIndex < KeyHistorySize ? context.keyHistory[board.positionIndex]
                                                     : composeKey(board);
}
