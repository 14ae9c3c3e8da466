// The two tables a node reads first, the transposition table and the evaluation cache, are
// too large for the processor's caches: each probe waits for main memory. Asking for the
// entries before the move is made lets the wait overlap the make and the node's first steps.
// Quiescence nodes read no table window; where a parent asks for many children at once, the
// evaluation entries alone are fetched.
#pragma once
#include "engine/eval/evaluate.h"
#include "engine/position/keys.h"
#include "engine/search/transpositionTable.h"

inline void prefetchChild(const Board& board, Move move) {
    const uint64_t key = keyAfterMove(board, move);
    prefetchHash(key);
    prefetchEvaluation(key);
}

inline void prefetchChildEvaluation(const Board& board, Move move) {
    prefetchEvaluation(keyAfterMove(board, move));
}
