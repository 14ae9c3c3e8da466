// Attack queries on a square and the passed-pawn-move test; pure reads of the Board.
#include "engine/position/attacks.h"

#include "engine/position/tables.h"

// Answers which pieces of a colour bear on a square by looking outward from that square: each
// piece type's attack set is intersected with the pieces of that type. isAttacked stops at the
// first hit, while attackersOf and allAttackersOf collect the whole set for one colour or both.
// Queens join both the bishop and the rook sets.
bool isAttacked(const Board& board, int square, int colour) {
    // Cheapest sets first: most queries are answered by pawns or knights.
    if (pawnAttacks[square][colour ^ 1] & piecesOf(board, Pawn, colour)) return true;
    if (knightAttacks[square] & piecesOf(board, Knight, colour)) return true;
    const Bitboard queens = piecesOf(board, Queen, colour);
    if (bishopAttacksFrom(board, square) & (piecesOf(board, Bishop, colour) | queens)) return true;
    if (rookAttacksFrom(board, square) & (piecesOf(board, Rook, colour) | queens)) return true;
    return (kingAttacks[square] & piecesOf(board, King, colour)) != 0;
}

// Pawn attacks have a direction, so the lookup takes the opposite colour: the squares a black pawn
// on e4 would attack, d3 and f3, are those from which white pawns attack e4.
Bitboard attackersOf(const Board& board, int square, int colour) {
    const Bitboard queens = piecesOf(board, Queen, colour);
    return (pawnAttacks[square][colour ^ 1] & piecesOf(board, Pawn, colour)) |
           (knightAttacks[square] & piecesOf(board, Knight, colour)) |
           (bishopAttacksFrom(board, square) & (piecesOf(board, Bishop, colour) | queens)) |
           (rookAttacksFrom(board, square) & (piecesOf(board, Rook, colour) | queens)) |
           (kingAttacks[square] & piecesOf(board, King, colour));
}

Bitboard allAttackersOf(const Board& board, int square) {
    // Both colours at once, so each slider lookup is made once.
    auto both = [&](int type) { return piecesOf(board, type, Black) | piecesOf(board, type, White); };
    const Bitboard queens = both(Queen);
    // Each pawn term pairs one colour's attack pattern with the other colour's pawns; the
    // remaining pieces attack symmetrically and need no such split.
    return (pawnAttacks[square][White] & piecesOf(board, Pawn, Black)) |
           (pawnAttacks[square][Black] & piecesOf(board, Pawn, White)) |
           (knightAttacks[square] & both(Knight)) |
           (bishopAttacksFrom(board, square) & (both(Bishop) | queens)) |
           (rookAttacksFrom(board, square) & (both(Rook) | queens)) |
           (kingAttacks[square] & both(King));
}

// Must be asked before the move is made, since it reads the pawn on the from-square and takes
// sideToMove as the mover.
bool isPassedPawnMove(const Board& board, Move move) {
    if (pieceType(board.squares[moveFrom(move)]) != Pawn) return false;
    const int side = board.sideToMove;
    // The test is made at the destination, so a capture that takes the pawn to another file is
    // judged by that file's mask.
    return (passedPawnMask[moveTo(move)][side] & piecesOf(board, Pawn, side ^ 1)) == 0;
}
