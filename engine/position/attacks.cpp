// Attack queries on a square and the passed-pawn-move test; pure reads of the Board.
#include "engine/position/attacks.h"

#include "engine/position/tables.h"

bool isAttacked(const Board& board, int square, int colour) {
    // Cheapest sets first: most queries are answered by pawns or knights.
    if (pawnAttacks[square][colour ^ 1] & piecesOf(board, Pawn, colour)) return true;
    if (knightAttacks[square] & piecesOf(board, Knight, colour)) return true;
    const Bitboard queens = piecesOf(board, Queen, colour);
    if (bishopAttacksFrom(board, square) & (piecesOf(board, Bishop, colour) | queens)) return true;
    if (rookAttacksFrom(board, square) & (piecesOf(board, Rook, colour) | queens)) return true;
    return (kingAttacks[square] & piecesOf(board, King, colour)) != 0;
}

Bitboard attackersOf(const Board& board, int square, int colour) {
    const Bitboard queens = piecesOf(board, Queen, colour);
    return (pawnAttacks[square][colour ^ 1] & piecesOf(board, Pawn, colour)) |
           (knightAttacks[square] & piecesOf(board, Knight, colour)) |
           (bishopAttacksFrom(board, square) & (piecesOf(board, Bishop, colour) | queens)) |
           (rookAttacksFrom(board, square) & (piecesOf(board, Rook, colour) | queens)) |
           (kingAttacks[square] & piecesOf(board, King, colour));
}

Bitboard allAttackersOf(const Board& board, int square) {
    return attackersOf(board, square, Black) | attackersOf(board, square, White);
}

bool isPassedPawnMove(const Board& board, Move move) {
    if (pieceType(board.squares[moveFrom(move)]) != Pawn) return false;
    const int side = board.sideToMove;
    return (passedPawnMask[moveTo(move)][side] & piecesOf(board, Pawn, side ^ 1)) == 0;
}
