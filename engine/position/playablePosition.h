// Whether a set-up position can be played: move generation, make and unmake and the search
// assume one king a side that is never captured, and the evaluation material a game can have.
#pragma once
#include "engine/position/board.h"

// Why the engine cannot play from `board`, or nullptr: each side needs exactly one king, the side
// not to move must not be in check (its king could be taken), no pawn may stand on the first or
// last rank, and each side's pawns and promoted pieces (beyond one queen and two of each other
// piece) number at most eight.
const char* unplayablePositionReason(const Board& board);
// Why no game can reach `board`'s material, or nullptr: a pawn on the first or last rank, or a
// side with more than eight pawns and promoted pieces. The evaluation's tables stop there.
const char* impossibleMaterialReason(const Board& board);
