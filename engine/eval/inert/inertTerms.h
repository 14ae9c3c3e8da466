// The Inert evaluation term by term, White's point of view, in 1/32 centipawn, for the developer tool.
#pragma once

struct WalkPair {
    int a = 0;  // opening sum (counts fully at phase 24)
    int b = 0;  // endgame sum (counts fully at phase 0)
};

enum class InertExit { Full, BareKingMate };

struct InertTerms {
    InertExit exit = InertExit::Full;
    int flags = 0;
    int phase = 0;
    int materialValue = 0;     // the table's value
    int material = 0;          // with materialDiff x 3399
    WalkPair pieceSquares;     // pstSum halves
    WalkPair pawns;            // pawn entry (walk sums, halved at the end)
    WalkPair knights, bishops, rooks, queens;  // walk sums
    WalkPair passers;          // walk sums
    int kingDanger[2] = {};    // A penalty of Black's and White's king: attack + shelter
    WalkPair patterns;
    bool bishopsHalved = false;
    int A = 0, B = 0;          // final sums
    int whiteView = 0;         // v before the side to move is applied, tempo included
    int final = 0;             // centipawns, side to move's view
};
