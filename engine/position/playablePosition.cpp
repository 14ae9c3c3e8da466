// The set-up check of a position before a game is played from it.
#include "engine/position/playablePosition.h"

#include "engine/position/attacks.h"
#include "engine/position/tables.h"

namespace {

// Pieces of one type beyond the first set: each stands for a promoted pawn.
int promotedBeyond(const Board& board, int type, int colour, int firstSet) {
    const int count = popCount(piecesOf(board, type, colour));
    return count > firstSet ? count - firstSet : 0;
}

}  // namespace

const char* impossibleMaterialReason(const Board& board) {
    if ((piecesOf(board, Pawn, White) | piecesOf(board, Pawn, Black)) & (rankMask[0] | rankMask[7]))
        return "a pawn stands on the first or last rank";
    // The evaluation's material fields count no further than a game can go: eight pawns, each of
    // which may have become a piece.
    for (int colour = Black; colour <= White; ++colour) {
        const int men = popCount(piecesOf(board, Pawn, colour)) + promotedBeyond(board, Queen, colour, 1) +
                        promotedBeyond(board, Rook, colour, 2) + promotedBeyond(board, Bishop, colour, 2) +
                        promotedBeyond(board, Knight, colour, 2);
        if (men > 8) return colour == White ? "White has more pawns and promoted pieces than eight"
                                            : "Black has more pawns and promoted pieces than eight";
    }
    return nullptr;
}

const char* unplayablePositionReason(const Board& board) {
    if (popCount(piecesOf(board, King, White)) != 1) return "White needs exactly one king";
    if (popCount(piecesOf(board, King, Black)) != 1) return "Black needs exactly one king";
    const int waiting = board.sideToMove ^ 1;
    if (isAttacked(board, board.kingSquare[waiting], board.sideToMove)) return "the side not to move is in check";
    return impossibleMaterialReason(board);
}
