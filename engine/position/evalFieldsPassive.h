// The Passive style's incremental board state: piece-square sums and the game phase.
#pragma once
#include <cstdint>

struct EvalFields {
    int16_t pstSum[2];  // opening and endgame halves; they wrap at 16 bits
};
struct EvalState {
    uint8_t gamePhase;  // 24 minus the phase weight on the board; saved with the state block
};

// (mg, eg) pair per piece code and square; built at start-up by the Passive evaluation.
extern int16_t passivePst[16][64][2];

// Phase weight by piece type: knight 1, bishop 1, rook 2, queen 4.
constexpr uint8_t phaseWeight[8] = {0, 0, 1, 1, 2, 4, 0, 0};

inline void evalBoardCleared(EvalFields&, EvalState& state) { state.gamePhase = 24; }

inline void evalPieceAdded(EvalFields& fields, EvalState& state, int piece, int square) {
    fields.pstSum[0] = int16_t(fields.pstSum[0] + passivePst[piece][square][0]);
    fields.pstSum[1] = int16_t(fields.pstSum[1] + passivePst[piece][square][1]);
    state.gamePhase = uint8_t(state.gamePhase - phaseWeight[piece & 7]);
}

inline void evalPieceRemoved(EvalFields& fields, EvalState& state, int piece, int square) {
    fields.pstSum[0] = int16_t(fields.pstSum[0] - passivePst[piece][square][0]);
    fields.pstSum[1] = int16_t(fields.pstSum[1] - passivePst[piece][square][1]);
    state.gamePhase = uint8_t(state.gamePhase + phaseWeight[piece & 7]);
}

inline void evalPieceMoved(EvalFields& fields, int piece, int from, int to) {
    fields.pstSum[0] = int16_t(fields.pstSum[0] + passivePst[piece][to][0] - passivePst[piece][from][0]);
    fields.pstSum[1] = int16_t(fields.pstSum[1] + passivePst[piece][to][1] - passivePst[piece][from][1]);
}
