// evalSearchStart and the search-start state it writes.
#include "engine/eval/active/searchStart.h"

#include "engine/eval/active/evalTables.h"
#include "engine/eval/evaluate.h"

int rootSide;
int rootCastling;
int32_t shelterPenalty[2][64];

namespace {

bool computerOpponentAtStart;

// The engine weighs its own king's shelter in full and the opponent's at 60 %.
constexpr int OpponentShelterCutPercent = 40;

}  // namespace

void evalSearchStart(int side, int castling, bool computerOpponent) {
    computerOpponentAtStart = computerOpponent;
    rootSide = side;
    rootCastling = castling;
    for (int i = 0; i < 64; ++i) {
        shelterPenalty[side][i] = shelterCurve[i];
        shelterPenalty[side ^ 1][i] = shelterCurve[i] - OpponentShelterCutPercent * shelterCurve[i] / 100;
    }
}

bool isComputerOpponent() { return computerOpponentAtStart; }
