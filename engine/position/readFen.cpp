// FEN reading.
#include "engine/position/readFen.h"

#include <cstring>

#include "engine/position/attacks.h"
#include "engine/position/blankByte.h"
#include "engine/position/coordinates.h"
#include "engine/position/keys.h"
#include "engine/position/placement.h"

namespace {

bool isBlank(char c) { return c != 0 && isBlankByte(c); }

const char* skipBlanks(const char* text) {
    while (isBlank(*text)) ++text;
    return text;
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
                putPiece(board, piece, rank * 8 + file);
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
        if (const int square = squareFromText(text); square != NoSquare) board.state.epSquare = int8_t(square);
    }

    board.key = composeKey(board);
    board.state.captureSquare = NoSquare;
    int us = board.sideToMove;
    board.state.inCheck = isAttacked(board, board.kingSquare[us], us ^ 1) ? 1 : 0;
}
