// The Inert style's incremental board state: material units, the material-table index and
// piece-square sums.
#pragma once
#include <cstdint>

struct EvalFields {
    int32_t materialDiff;   // sum of materialUnit over the pieces, white positive
    int32_t materialIndex;  // mixed-radix index of the material table
    int16_t pstSum[2];      // A and B halves; they wrap at 16 bits
};
struct EvalState {};

// (A, B) pair per piece code and square; built at start-up by the Inert evaluation.
extern int16_t inertPst[16][64][2];

constexpr int32_t materialUnit[16] = {0, -1, -3, -3, -5, -10, 0, 0, 0, 1, 3, 3, 5, 10, 0, 0};
constexpr int32_t indexWeight[16] = {0, 26244, 972, 108, 12, 2, 0, 0, 0, 2916, 324, 36, 4, 1, 0, 0};

inline void evalBoardCleared(EvalFields&, EvalState&) {}

inline void evalPieceAdded(EvalFields& fields, EvalState&, int piece, int square) {
    fields.materialDiff += materialUnit[piece];
    fields.materialIndex += indexWeight[piece];
    fields.pstSum[0] = int16_t(fields.pstSum[0] + inertPst[piece][square][0]);
    fields.pstSum[1] = int16_t(fields.pstSum[1] + inertPst[piece][square][1]);
}

inline void evalPieceRemoved(EvalFields& fields, EvalState&, int piece, int square) {
    fields.materialDiff -= materialUnit[piece];
    fields.materialIndex -= indexWeight[piece];
    fields.pstSum[0] = int16_t(fields.pstSum[0] - inertPst[piece][square][0]);
    fields.pstSum[1] = int16_t(fields.pstSum[1] - inertPst[piece][square][1]);
}

inline void evalPieceMoved(EvalFields& fields, int piece, int from, int to) {
    fields.pstSum[0] = int16_t(fields.pstSum[0] + inertPst[piece][to][0] - inertPst[piece][from][0]);
    fields.pstSum[1] = int16_t(fields.pstSum[1] + inertPst[piece][to][1] - inertPst[piece][from][1]);
}
