// Make, unmake and the null move: every Board field is updated incrementally; unmake copies the
// saved values back and takes the key from the key history.
#include "engine/position/makeMove.h"

#include "engine/position/attacks.h"
#include "engine/position/tables.h"

namespace {

// A piece leaves `from` for the empty square `to`: keys, occupancy, type board, rotated boards,
// squares and the style's fields. Pawn-only fields are the caller's.
inline void movePiece(Board& board, int piece, int from, int to) {
    const Bitboard fromTo = squareBit[from] | squareBit[to];
    board.key ^= pieceKeys[piece][from] ^ pieceKeys[piece][to];
    board.bitboards[pieceColour(piece)] ^= fromTo;
    board.bitboards[boardIndex(pieceType(piece), pieceColour(piece))] ^= fromTo;
    board.rotFiles ^= rotMaskFiles[from] ^ rotMaskFiles[to];
    board.rotDiagA1H8 ^= rotMaskA1H8[from] ^ rotMaskA1H8[to];
    board.rotDiagA8H1 ^= rotMaskA8H1[from] ^ rotMaskA8H1[to];
    board.squares[to] = uint8_t(piece);
    board.squares[from] = NoPiece;
    evalPieceMoved(board.eval, piece, from, to);
}

// 1 shifted to the material-signature field of `type` in `colour`'s half.
inline uint32_t materialUnitOf(int type, int colour) {
    return type == Pawn ? 1u << (colour * 16) : 1u << (3 * type - 2 + colour * 16);
}

// Where the rook of a castling move starts and ends, by the king's to-square.
inline int castlingRookFrom(int kingTo) { return fileOf(kingTo) == 6 ? kingTo + 1 : kingTo - 2; }
inline int castlingRookTo(int kingTo) { return fileOf(kingTo) == 6 ? kingTo - 1 : kingTo + 1; }

}  // namespace

uint64_t composeKey(const Board& board) {
    uint64_t key = 0;
    for (int square = 0; square < 64; ++square)
        if (board.squares[square] != NoPiece) key ^= pieceKeys[board.squares[square]][square];
    for (int right = 0; right < 4; ++right)
        if (board.state.castling & (1 << right)) key ^= castleKeys[right];
    if (board.state.epSquare != NoSquare) key ^= epKeys[fileOf(board.state.epSquare)];
    if (board.sideToMove == White) key ^= SideKey;
    return key;
}

uint64_t composePawnKey(const Board& board) {
    uint64_t key = 0;
    for (int square = 0; square < 64; ++square)
        if (pieceType(board.squares[square]) == Pawn) key ^= pieceKeys[board.squares[square]][square];
    return key;
}

void saveState(Position& context, UndoRecord& record) {
    const Board& board = context.board;
    record.occupancy[0] = board.bitboards[0];
    record.occupancy[1] = board.bitboards[1];
    record.rotDiagA1H8 = board.rotDiagA1H8;
    record.rotDiagA8H1 = board.rotDiagA8H1;
    record.rotFiles = board.rotFiles;
    record.pawnKey = board.pawnKey;
    record.eval = board.eval;
    record.materialSig = board.materialSig;
    record.state = board.state;
    // Past the end of the history the key is not kept; unmake composes it instead.
    if (board.positionIndex < KeyHistorySize) context.keyHistory[board.positionIndex] = board.key;
}

int makeMove(Position& context, UndoRecord& record, Move move, int checkHint) {
    Board& board = context.board;
    StateBlock& state = board.state;
    const int side = board.sideToMove;
    const int other = side ^ 1;
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int mover = board.squares[from];
    const int moverType = pieceType(mover);
    int captured = board.squares[to];
    int captureAt = to;

    // 1. Castling rights.
    const int rights = state.castling & castleMask[from] & castleMask[to];
    board.key ^= castleChangeKeys[state.castling ^ rights];
    state.castling = uint8_t(rights);

    // 2. Turn.
    ++board.ply;
    ++board.positionIndex;
    board.sideToMove = uint8_t(other);
    board.key ^= SideKey;

    // 3. An en-passant square lives for one move only.
    if (state.epSquare != NoSquare) {
        board.key ^= epKeys[fileOf(state.epSquare)];
        state.epSquare = NoSquare;
    }

    // 4. Counters.
    ++state.halfmoveClock;
    state.capturedPiece = uint8_t(captured);
    state.captureSquare = NoSquare;

    // 5. The mover. A captured piece's bits are cleared below; the rotated boards flip twice there.
    record.moverBoard = board.bitboards[boardIndex(moverType, side)];
    if (captured != NoPiece) {
        // Vacate the to-square in the boards that movePiece toggles, so one path serves both.
        board.bitboards[other] ^= squareBit[to];
        board.rotFiles ^= rotMaskFiles[to];
        board.rotDiagA1H8 ^= rotMaskA1H8[to];
        board.rotDiagA8H1 ^= rotMaskA8H1[to];
    }
    movePiece(board, mover, from, to);

    // 6. By mover type.
    if (moverType == Pawn) {
        state.halfmoveClock = 0;
        record.rotPawns[side] = board.rotPawns[side];
        board.rotPawns[side] ^= rotMaskFiles[from] ^ rotMaskFiles[to];
        if (to - from == 16 || from - to == 16) {
            // Only a square that an enemy pawn can take on becomes the en-passant square.
            if (epNeighbours[to] & piecesOf(board, Pawn, other)) {
                state.epSquare = int8_t((from + to) / 2);
                board.key ^= epKeys[fileOf(to)];
            }
        } else if (isEnPassant(move)) {
            captured = makePiece(other, Pawn);
            captureAt = to - epCaptureOffset[side];
            state.capturedPiece = uint8_t(captured);
            board.squares[captureAt] = NoPiece;
            board.bitboards[other] ^= squareBit[captureAt];
            board.rotFiles ^= rotMaskFiles[captureAt];
            board.rotDiagA1H8 ^= rotMaskA1H8[captureAt];
            board.rotDiagA8H1 ^= rotMaskA8H1[captureAt];
        }
        board.pawnKey ^= pieceKeys[mover][from] ^ pieceKeys[mover][to];
    } else if (moverType == King) {
        board.kingSquare[side] = int8_t(to);
        if (to - from == 2 || from - to == 2) {
            record.rookBoard = board.bitboards[boardIndex(Rook, side)];
            movePiece(board, makePiece(side, Rook), castlingRookFrom(to), castlingRookTo(to));
        }
    }

    // 7. The captured piece (occupancy and rotated bits were cleared above).
    if (captured != NoPiece) {
        const int capturedType = pieceType(captured);
        record.capturedBoard = board.bitboards[boardIndex(capturedType, other)];
        state.captureSquare = int8_t(to);
        state.halfmoveClock = 0;
        board.bitboards[boardIndex(capturedType, other)] ^= squareBit[captureAt];
        board.key ^= pieceKeys[captured][captureAt];
        if (capturedType == Pawn) {
            record.rotPawns[other] = board.rotPawns[other];
            board.rotPawns[other] ^= rotMaskFiles[captureAt];
            board.pawnKey ^= pieceKeys[captured][captureAt];
            board.materialSig -= materialUnitOf(Pawn, other);
        } else if (capturedType != King) {
            --board.pieceCount[other];
            board.materialSig -= materialUnitOf(capturedType, other);
        }
        evalPieceRemoved(board.eval, state.eval, captured, captureAt);
    }

    // 8. Promotion: the pawn on the to-square becomes the new piece.
    if (const int promotion = movePromotion(move); promotion != 0) {
        const int pawn = makePiece(side, Pawn);
        const int promoted = makePiece(side, promotion);
        record.promotionBoard = board.bitboards[boardIndex(promotion, side)];
        board.squares[to] = uint8_t(promoted);
        board.materialSig += materialUnitOf(promotion, side);
        board.materialSig -= materialUnitOf(Pawn, side);
        ++board.pieceCount[side];
        board.bitboards[boardIndex(Pawn, side)] ^= squareBit[to];
        board.bitboards[boardIndex(promotion, side)] |= squareBit[to];
        board.rotPawns[side] ^= rotMaskFiles[to];
        board.key ^= pieceKeys[promoted][to] ^ pieceKeys[pawn][to];
        board.pawnKey ^= pieceKeys[pawn][to];
        evalPieceRemoved(board.eval, state.eval, pawn, to);
        evalPieceAdded(board.eval, state.eval, promoted, to);
    }

    // 9. Check, from the caller's hint when it has one.
    state.inCheck = uint8_t(checkHint >= 0 ? checkHint : isAttacked(board, board.kingSquare[other], side));

    // 10.
    ++board.nodes;
    return state.inCheck;
}

void unmakeMove(Position& context, const UndoRecord& record, Move move) {
    Board& board = context.board;
    const int side = board.sideToMove ^ 1;
    const int other = side ^ 1;
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int promotion = movePromotion(move);
    const int captureSquare = board.state.captureSquare;
    const int captured = board.state.capturedPiece;
    const int mover = promotion ? makePiece(side, Pawn) : board.squares[to];
    const int moverType = pieceType(mover);

    // 1. Rotated boards, counters, key and the saved scalars.
    board.rotDiagA1H8 = record.rotDiagA1H8;
    board.rotDiagA8H1 = record.rotDiagA8H1;
    board.rotFiles = record.rotFiles;
    --board.positionIndex;
    --board.ply;
    board.sideToMove = uint8_t(side);
    board.key = board.positionIndex < KeyHistorySize ? context.keyHistory[board.positionIndex] : 0;
    board.eval = record.eval;
    board.materialSig = record.materialSig;
    board.state = record.state;

    // 2. Occupancy and the mover's boards.
    board.bitboards[0] = record.occupancy[0];
    board.bitboards[1] = record.occupancy[1];
    board.bitboards[boardIndex(moverType, side)] = record.moverBoard;
    if (promotion) {
        board.bitboards[boardIndex(promotion, side)] = record.promotionBoard;
        --board.pieceCount[side];
    }

    // 3. Pawn structure.
    if (moverType == Pawn) {
        board.rotPawns[side] = record.rotPawns[side];
        board.pawnKey = record.pawnKey;
    }

    // 4./5./8. The square array, the king and the castled rook.
    board.squares[from] = uint8_t(mover);
    if (moverType == Pawn && isEnPassant(move)) {
        board.squares[to - epCaptureOffset[side]] = uint8_t(captured);
        board.squares[to] = NoPiece;
    } else {
        board.squares[to] = uint8_t(captured);
    }
    if (moverType == King) {
        board.kingSquare[side] = int8_t(from);
        if (to - from == 2 || from - to == 2) {
            board.bitboards[boardIndex(Rook, side)] = record.rookBoard;
            board.squares[castlingRookFrom(to)] = uint8_t(makePiece(side, Rook));
            board.squares[castlingRookTo(to)] = NoPiece;
        }
    }

    // 6. The captured piece's board and counts.
    if (captureSquare != NoSquare) {
        const int capturedType = pieceType(captured);
        board.bitboards[boardIndex(capturedType, other)] = record.capturedBoard;
        if (capturedType == Pawn) {
            board.rotPawns[other] = record.rotPawns[other];
            board.pawnKey = record.pawnKey;
        } else if (capturedType != King) {
            ++board.pieceCount[other];
        }
    }

    // Past the end of the key history the key was not saved.
    if (board.positionIndex >= KeyHistorySize) board.key = composeKey(board);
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
