// The two tables a node reads first, the transposition table and the evaluation cache, are
// too large for the processor's caches: each probe waits for main memory. Asking for the
// entries before the move is made lets the wait overlap the make and the node's first steps.
// Quiescence nodes read no table window: their children get the evaluation entry only.
#pragma once
#include "engine/eval/evaluate.h"
#include "engine/position/keys.h"
#include "engine/search/transpositionTable.h"

inline void prefetchChild(const Board& board, Move move) {
    const uint64_t key = keyAfterMove(board, move);
    prefetchHash(key);
    prefetchEvaluation(key);
}

inline void prefetchQuiescenceChild(const Board& board, Move move) {
    prefetchEvaluation(keyAfterMove(board, move));
}
