// Material-only evaluation for the styles whose own evaluation is not built yet (Passive, Inert).
#include "engine/eval/evaluate.h"

#include "engine/position/types.h"

void buildEvalTables() {}
void clearEvalCaches() {}

void prefetchEvaluation(uint64_t) {}

int evaluate(const Board& board) {
    int score = 0;
    for (int square = 0; square < 64; ++square) {
        int piece = board.squares[square];
        if (piece == NoPiece || pieceType(piece) == King) continue;
        score += pieceColour(piece) == White ? pieceValue[piece] : -pieceValue[piece];
    }
    return board.sideToMove == White ? score : -score;
}
