// The proxy board and its legality test.
#include "proxy/proxyBoard.h"

#include <cstdlib>
#include <cstring>

namespace {

bool ownPiece(const ProxyBoard* board, char c) { return board->sideToMove == 0 ? isWhitePiece(c) : isBlackPiece(c); }

// All squares strictly between the two (on one line) are empty.
bool pathClear(const ProxyBoard* board, int fromFile, int fromRank, int toFile, int toRank) {
    // Each step is -1, 0 or 1. The squares must share a rank, file or diagonal, or the walk would
    // miss its goal and leave the board; the two geometry functions test that before calling. From
    // a1 to d4 it looks at b2 and c3.
    int stepFile = (toFile > fromFile) - (toFile < fromFile);
    int stepRank = (toRank > fromRank) - (toRank < fromRank);
    int file = fromFile + stepFile, rank = fromRank + stepRank;
    while (file != toFile || rank != toRank) {
        if (pieceAt(board, file, rank) != ' ') return false;
        file += stepFile, rank += stepRank;
    }
    return true;
}

bool rookGeometry(const ProxyBoard* board, int ff, int fr, int tf, int tr) {
    return (ff == tf || fr == tr) && pathClear(board, ff, fr, tf, tr);
}

bool bishopGeometry(const ProxyBoard* board, int ff, int fr, int tf, int tr) {
    return std::abs(ff - tf) == std::abs(fr - tr) && pathClear(board, ff, fr, tf, tr);
}

// Pawn geometry for the side whose pawns move by direction (+1 white, -1 black). Answers 0,
// OrdinaryMove, or the en-passant pawn's location.
int pawnGeometry(const ProxyBoard* board, int ff, int fr, int tf, int tr, int direction) {
    char target = pieceAt(board, tf, tr);
    // Ranks count from 0, so White's pawns start on 1 and Black's on 6.
    int startRank = direction > 0 ? 1 : 6;
    if (ff == tf) {
        if (target != ' ') return 0;
        if (tr == fr + direction) return OrdinaryMove;
        // For e2e4 the target e4 was found empty above, and here e3 must be empty as well, since a
        // pawn cannot jump.
        if (fr == startRank && tr == fr + 2 * direction && pieceAt(board, ff, fr + direction) == ' ') return OrdinaryMove;
        return 0;
    }
    if (std::abs(ff - tf) != 1 || tr != fr + direction) return 0;
    if (direction > 0 ? isBlackPiece(target) : isWhitePiece(target)) return OrdinaryMove;
    // En passant: beside the pawn stands an enemy pawn that has just made its double step.
    char enemyPawn = direction > 0 ? 'p' : 'P';
    // With a white pawn on e5 and Black's d7d5 just played, the last move runs on file 3 from rank
    // 6 to rank 4. A move to d6 then answers 3 * 16 + 4 = 52, the square d5.
    int passingRank = direction > 0 ? 4 : 3;
    int enemyStart = direction > 0 ? 6 : 1;
    // Only the last move is compared, so the right to capture en passant is gone one move later.
    if (target == ' ' && fr == passingRank && pieceAt(board, tf, fr) == enemyPawn && board->lastFromRank == enemyStart &&
        board->lastToRank == passingRank && board->lastFromFile == tf && board->lastToFile == tf)
        return tf * 16 + passingRank;
    return 0;
}

}  // namespace

void resetBoard(ProxyBoard* board) {
    // Zeroing also gives White the move and clears the last move; its starting rank of 0 matches
    // neither pawn rank, so no en passant is possible at first.
    std::memset(board, 0, sizeof *board);
    for (int rank = 0; rank < 8; ++rank) {
        std::memset(board->rows[rank], ' ', 8);
        // The line feed and zero after the eight squares make each row a text line of its own;
        // moves must not write to them.
        board->rows[rank][8] = '\n';
        board->rows[rank][9] = 0;
    }
    std::memcpy(board->rows[0], "RNBQKBNR", 8);
    std::memcpy(board->rows[1], "PPPPPPPP", 8);
    std::memcpy(board->rows[6], "pppppppp", 8);
    std::memcpy(board->rows[7], "rnbqkbnr", 8);
}

// Walks from the square in all eight directions to the first piece met, which alone decides that
// line. Knights, pawns and kings are not counted as attackers.
bool attackedBySliders(const ProxyBoard* board, int file, int rank, bool byWhite) {
    static const int directions[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int d = 0; d < 8; ++d) {
        bool straight = d < 4;
        int f = file + directions[d][0], r = rank + directions[d][1];
        while (f >= 0 && f < 8 && r >= 0 && r < 8 && pieceAt(board, f, r) == ' ') f += directions[d][0], r += directions[d][1];
        if (f < 0 || f >= 8 || r < 0 || r >= 8) continue;
        char piece = pieceAt(board, f, r);
        // A piece of the other colour blocks the line and shields the square from whatever stands
        // behind it.
        if (byWhite != isWhitePiece(piece)) continue;
        // Setting this bit turns a capital into its small letter, so one comparison serves both
        // colours.
        char kind = char(piece | 0x20);
        if (kind == 'q' || (straight && kind == 'r') || (!straight && kind == 'b')) return true;
    }
    return false;
}

bool inCheckBySliders(const ProxyBoard* board, char kingLetter) {
    for (int file = 0; file < 8; ++file) {
        for (int rank = 0; rank < 8; ++rank) {
            if (pieceAt(board, file, rank) == kingLetter) return attackedBySliders(board, file, rank, kingLetter == 'k');
        }
    }
    // Without that king on the board the answer is check, so canMove refuses every move of its
    // side.
    return true;
}

// Tests ownership, then the piece's geometry, then king safety by playing the move on the board
// itself and taking it back. The board is therefore not const, but it is unchanged on return.
// Answers 0, OrdinaryMove, or the location of a pawn captured en passant.
int canMove(ProxyBoard* board, int fromFile, int fromRank, int toFile, int toRank) {
    char piece = pieceAt(board, fromFile, fromRank);
    char target = pieceAt(board, toFile, toRank);
    if (piece == ' ' || (fromFile == toFile && fromRank == toRank) || ownPiece(board, target) || !ownPiece(board, piece))
        return 0;
    int fileDistance = std::abs(fromFile - toFile), rankDistance = std::abs(fromRank - toRank);
    int result = 0;
    switch (piece) {
        case 'N': case 'n':
            result = (fileDistance == 1 && rankDistance == 2) || (fileDistance == 2 && rankDistance == 1) ? OrdinaryMove : 0;
            break;
        case 'B': case 'b':
            result = bishopGeometry(board, fromFile, fromRank, toFile, toRank) ? OrdinaryMove : 0;
            break;
        case 'R': case 'r':
            result = rookGeometry(board, fromFile, fromRank, toFile, toRank) ? OrdinaryMove : 0;
            break;
        case 'Q': case 'q':
            result = rookGeometry(board, fromFile, fromRank, toFile, toRank) ||
                             bishopGeometry(board, fromFile, fromRank, toFile, toRank)
                         ? OrdinaryMove
                         : 0;
            break;
        case 'K': case 'k':
            // One square in any direction; castling is handled apart, in moveText.cpp.
            result = fileDistance <= 1 && rankDistance <= 1 ? OrdinaryMove : 0;
            break;
        case 'P':
            result = pawnGeometry(board, fromFile, fromRank, toFile, toRank, +1);
            break;
        case 'p':
            result = pawnGeometry(board, fromFile, fromRank, toFile, toRank, -1);
            break;
        default:
            result = 0;
    }
    if (result == 0) return 0;

    // Try the move for a moment: the mover's king must not stand in a slider's line.
    char* from = &board->rows[fromRank][fromFile];
    char* to = &board->rows[toRank][toFile];
    char* passed = result != OrdinaryMove ? &board->rows[result & 15][result >> 4] : nullptr;
    char savedTo = *to, savedPassed = passed ? *passed : ' ';
    // The captured pawn must go too: en passant takes two pawns off the same rank, which can open
    // it to a rook or queen facing the king.
    if (passed) *passed = ' ';
    *to = piece;
    *from = ' ';
    // sideToMove has not changed yet, so this is the mover's own king, found on its new square if
    // it was the king that moved.
    bool exposed = inCheckBySliders(board, board->sideToMove == 0 ? 'K' : 'k');
    *from = piece;
    *to = savedTo;
    // The squares must be restored before any answer, as findMover goes on testing other pieces on
    // the same board.
    if (passed) *passed = savedPassed;
    return exposed ? 0 : result;
}
