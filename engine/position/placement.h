// The three primitives that change where the men stand: put, remove and move a piece. Each
// keeps every field that depends on the placement in step: the square array, the colour and
// type bitboards, the three rotated boards and the pawns' file-major boards, the keys, the
// material signature, the piece counts, the king squares and the style's incremental fields.
// FEN set-up, make and unmake change the placement through these alone.
#pragma once
#include "engine/position/board.h"
#include "engine/position/tables.h"

// A piece's unit of the material signature: one in its type's field of its colour's half (pawns
// from bit 0, knights from bit 4, bishops 7, rooks 10, queens 13); kings count nothing.
constexpr uint32_t materialStep(int piece) {
    const int type = pieceType(piece), colour = pieceColour(piece);
    if (type == King || type == NoPiece) return 0;
    return (type == Pawn ? 1u : 1u << (3 * type - 2)) << (colour * 16);
}

// Knights, bishops, rooks and queens: the men that Board::pieceCount counts.
constexpr bool isCountedPiece(int type) { return type >= Knight && type <= Queen; }

// Flips the square's bit in the colour, type and rotated boards.
inline void toggleOccupancy(Board& board, int piece, int square) {
    const int type = pieceType(piece), colour = pieceColour(piece);
    board.bitboards[colour] ^= squareBit[square];
    board.bitboards[boardIndex(type, colour)] ^= squareBit[square];
    board.rotFiles ^= rotMaskFiles[square];
    board.rotDiagA1H8 ^= rotMaskA1H8[square];
    board.rotDiagA8H1 ^= rotMaskA8H1[square];
}

// `piece` appears on the empty `square`.
inline void putPiece(Board& board, int piece, int square) {
    const int type = pieceType(piece), colour = pieceColour(piece);
    toggleOccupancy(board, piece, square);
    board.squares[square] = uint8_t(piece);
    board.key ^= pieceKeys[piece][square];
    board.materialSig += materialStep(piece);
    if (type == Pawn) {
        board.rotPawns[colour] ^= rotMaskFiles[square];
        board.pawnKey ^= pieceKeys[piece][square];
    } else if (type == King) {
        board.kingSquare[colour] = int8_t(square);
    } else {
        ++board.pieceCount[colour];
    }
    evalPieceAdded(board.eval, board.state.eval, piece, square);
}

// `piece`, standing on `square`, leaves the board. A king's square stays recorded.
inline void removePiece(Board& board, int piece, int square) {
    const int type = pieceType(piece), colour = pieceColour(piece);
    toggleOccupancy(board, piece, square);
    board.squares[square] = NoPiece;
    board.key ^= pieceKeys[piece][square];
    board.materialSig -= materialStep(piece);
    if (type == Pawn) {
        board.rotPawns[colour] ^= rotMaskFiles[square];
        board.pawnKey ^= pieceKeys[piece][square];
    } else if (isCountedPiece(type)) {
        --board.pieceCount[colour];
    }
    evalPieceRemoved(board.eval, board.state.eval, piece, square);
}

// `piece` goes from `from` to the empty square `to`.
inline void movePiece(Board& board, int piece, int from, int to) {
    const int type = pieceType(piece), colour = pieceColour(piece);
    const Bitboard fromTo = squareBit[from] | squareBit[to];
    board.bitboards[colour] ^= fromTo;
    board.bitboards[boardIndex(type, colour)] ^= fromTo;
    board.rotFiles ^= rotMaskFiles[from] ^ rotMaskFiles[to];
    board.rotDiagA1H8 ^= rotMaskA1H8[from] ^ rotMaskA1H8[to];
    board.rotDiagA8H1 ^= rotMaskA8H1[from] ^ rotMaskA8H1[to];
    board.squares[to] = uint8_t(piece);
    board.squares[from] = NoPiece;
    const uint64_t keyChange = pieceKeys[piece][from] ^ pieceKeys[piece][to];
    board.key ^= keyChange;
    if (type == Pawn) {
        board.rotPawns[colour] ^= rotMaskFiles[from] ^ rotMaskFiles[to];
        board.pawnKey ^= keyChange;
    } else if (type == King) {
        board.kingSquare[colour] = int8_t(to);
    }
    evalPieceMoved(board.eval, piece, from, to);
}
