// FEN reading.
#include "engine/position/readFen.h"

#include <cstring>

#include "engine/position/attacks.h"
#include "engine/position/tables.h"

namespace {

bool isBlank(char c) { return c != 0 && static_cast<signed char>(c) <= 32; }

const char* skipBlanks(const char* text) {
    while (isBlank(*text)) ++text;
    return text;
}

void placePiece(Board& board, int piece, int square) {
    int type = pieceType(piece), colour = pieceColour(piece);
    board.squares[square] = uint8_t(piece);
    board.bitboards[colour] |= squareBit[square];
    board.bitboards[boardIndex(type, colour)] |= squareBit[square];
    board.rotFiles |= rotMaskFiles[square];
    board.rotDiagA1H8 |= rotMaskA1H8[square];
    board.rotDiagA8H1 |= rotMaskA8H1[square];
    board.key ^= pieceKeys[piece][square];
    if (type == King) {
        board.kingSquare[colour] = int8_t(square);
    } else if (type == Pawn) {
        board.rotPawns[colour] |= rotMaskFiles[square];
        board.pawnKey ^= pieceKeys[piece][square];
        board.materialSig += uint32_t(1) << (colour * 16);
    } else {
        board.materialSig += (uint32_t(1) << (3 * type - 2)) << (colour * 16);
        board.pieceCount[colour]++;
    }
    evalPieceAdded(board.eval, board.state.eval, piece, square);
}

int menOnBoard(const Board& board, int colour) { return popCount(board.bitboards[colour]); }

// Piece placement, from rank 8 down. Answers where the side-to-move letter stands, or
// nullptr when the text ended inside the placement.
const char* readPlacement(Board& board, const char* text) {
    int rank = 7, file = 0;
    while (rank >= 0) {
        char c = *text;
        if (c == 0) return nullptr;
        ++text;
        const char* letter = c != ' ' ? std::strchr(pieceLetters, c) : nullptr;
        if (letter != nullptr && c != 0) {
            // Squares past the h-file are dropped rather than spilling into the next rank, and
            // men beyond a side's sixteen are dropped so that no move list can overflow.
            int piece = int(letter - pieceLetters);
            if (file < 8 && menOnBoard(board, pieceColour(piece)) < MaxMenPerSide) {
                placePiece(board, piece, rank * 8 + file);
            }
            ++file;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else if (c == '-') {
            ++file;
        } else if (c == '/') {
            --rank;
            file = 0;
        } else if (c == ' ') {
            return text;
        }
    }
    return text;
}

}  // namespace

void readFen(Position& position, const char* text) {
    std::memset(&position, 0, sizeof position);
    Board& board = position.board;
    evalBoardCleared(board.eval, board.state.eval);
    board.state.epSquare = NoSquare;

    text = skipBlanks(text);
    const char* rest = *text ? readPlacement(board, text) : nullptr;
    if (rest != nullptr && *rest != 0) {
        board.sideToMove = *rest == 'w' ? White : Black;
        text = skipBlanks(rest + 1);
        static const char castlingLetters[4] = {'K', 'Q', 'k', 'q'};
        for (int right = 0; right < 4; ++right) {
            if (*text == castlingLetters[right]) {
                board.state.castling |= uint8_t(1 << right);
                ++text;
            }
        }
        text = skipBlanks(text);
        while (*text == '-') ++text;
        text = skipBlanks(text);
        if (text[0] >= 'a' && text[0] <= 'h' && text[1] >= '1' && text[1] <= '8') {
            board.state.epSquare = int8_t((text[1] - '1') * 8 + (text[0] - 'a'));
        }
    }

    for (int right = 0; right < 4; ++right) {
        if (board.state.castling >> right & 1) board.key ^= castleKeys[right];
    }
    if (board.state.epSquare != NoSquare) board.key ^= epKeys[fileOf(board.state.epSquare)];
    if (board.sideToMove == White) board.key ^= SideKey;
    board.state.captureSquare = NoSquare;
    int us = board.sideToMove;
    board.state.inCheck = isAttacked(board, board.kingSquare[us], us ^ 1) ? 1 : 0;
}
