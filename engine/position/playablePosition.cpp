// The set-up check of a position before a game is played from it.
#include "engine/position/playablePosition.h"

#include "engine/position/attacks.h"

const char* unplayablePositionReason(const Board& board) {
    if (popCount(piecesOf(board, King, White)) != 1) return "White needs exactly one king";
    if (popCount(piecesOf(board, King, Black)) != 1) return "Black needs exactly one king";
    const int waiting = board.sideToMove ^ 1;
    if (isAttacked(board, board.kingSquare[waiting], board.sideToMove)) return "the side not to move is in check";
    return nullptr;
}
