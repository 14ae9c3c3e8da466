// The Passive evaluation term by term, White's point of view, for the developer tool.
#pragma once

struct PhasePair {
    int mg = 0;
    int eg = 0;
};

enum class PassiveExit { Full, BareKingMate, ScaledToZero };

struct PassiveTerms {
    PassiveExit exit = PassiveExit::Full;
    PhasePair material, pieceSquares, pawns, tempo, patterns, passers, knights, bishops, rooks, queens;
    int kingSafety[2] = {};  // opening penalty of Black's and White's king (shelter + attack)
    int phase256 = 0;
    int scale[2] = {16, 16};  // Black's and White's final scale (of 16)
    int interpolated = 0;     // after the phase interpolation, before scaling
    int whiteView = 0;        // after scaling and clamping
    int final = 0;            // side to move's view, as evaluate returns it (fifty-move rule aside)
};
