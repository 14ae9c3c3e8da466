// Draws by the fifty-move rule and by repetition, for the search and for the driver.
#include "engine/position/drawRules.h"

#include "engine/position/moveGen.h"

namespace {

constexpr int FiftyMovePlies = 100;
constexpr int ShortestRepetition = 4;  // plies before a position can first recur

// Earlier positions with the same side to move and no irreversible move since, that equal the
// current one; stops at `enough`.
int countRepetitions(const Position& context, int enough) {
    const Board& board = context.board;
    const int clock = board.state.halfmoveClock;
    const int examined = (clock - ShortestRepetition) / 2 + 1;
    int found = 0;
    int index = board.positionIndex - ShortestRepetition;
    for (int step = 0; step < examined && index >= 0; ++step, index -= 2) {
        // Positions past the end of the history were never stored.
        if (index >= KeyHistorySize) continue;
        if (context.keyHistory[index] == board.key && ++found >= enough) break;
    }
    return found;
}

}  // namespace

bool isDrawBySearchRules(const Position& context) {
    const int clock = context.board.state.halfmoveClock;
    if (clock < ShortestRepetition) return false;
    if (clock >= FiftyMovePlies) return true;
    return countRepetitions(context, 1) >= 1;
}

bool isDrawnGame(const Position& context) {
    const Board& board = context.board;
    const int clock = board.state.halfmoveClock;
    if (clock > FiftyMovePlies) return true;
    if (clock == FiftyMovePlies) {
        // Mate on the hundredth ply stands.
        if (!board.state.inCheck) return true;
        Move evasions[MoveListCapacity];
        return generateEvasions(board, evasions) != evasions;
    }
    if (clock < ShortestRepetition) return false;
    return countRepetitions(context, 3) >= 3;
}
