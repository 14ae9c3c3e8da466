// The Active style keeps no incremental evaluation state on the board.
#pragma once
#include <cstdint>

struct EvalFields {};
struct EvalState {};

inline void evalBoardCleared(EvalFields&, EvalState&) {}
inline void evalPieceAdded(EvalFields&, EvalState&, int, int) {}
inline void evalPieceRemoved(EvalFields&, EvalState&, int, int) {}
inline void evalPieceMoved(EvalFields&, int, int, int) {}
