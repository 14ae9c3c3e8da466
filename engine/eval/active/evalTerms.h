// The Active evaluation term by term, for the developer tool and the tests: every contribution
// in White's view as the frame adds it, and the final side-to-move value.
#pragma once
#include "engine/position/board.h"

enum class EvalExit {
    Full,             // every term, cached
    LowMaterialDraw,  // neither side can win and pawns remain: 0
    Pawnless,         // the pawnless path, not cached
};

struct EvalTerms {
    EvalExit exit;
    int canWin;            // bit 0 White can win, bit 1 Black can win
    bool stalemateTrap;
    int material;          // materialScore
    int trade;             // trade correction
    int pawnless;          // pawnless ending term (pawnless path only)
    int pawnStructure;
    int passers;
    int race;
    int majority;
    int kingCutOff;
    int spreadPassers;
    int trappedBishops;
    int developmentBlack;
    int developmentWhite;
    int shelter;
    int endgameKings;
    int backRank;
    int pieces;
    int kingAttack;
    int shelterIndex[2];   // black, white
    int attackPoints[2];   // black, white
    int oppositeBishops;   // change made by the opposite-bishop scaling
    int canWinCut;         // change made by the can-win rule (or the pawnless quartering)
    int whiteView;         // the sum before the sign flip and the fifty-move scaling
    int final;             // what evaluate answers
};

// Evaluates from scratch, neither reading nor writing the caches, and reports every term; the
// result equals evaluate's on cleared caches.
int evaluateTerms(const Board& board, EvalTerms& terms);
