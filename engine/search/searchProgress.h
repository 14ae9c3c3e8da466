// Progress reports of a running search, for an interface that shows the search while it runs:
// each completed iteration and each change of the root's best result, handed to the driver's
// SearchLimits::progress on the main thread, outside every lock.
#pragma once
#include <cstdint>

#include "engine/position/types.h"

enum class SearchEvent : uint8_t {
    IterationDone,  // an iteration completed; the report holds its result
    NewBestMove,    // the root's best result changed in the running iteration
};

struct SearchProgress {
    SearchEvent event;
    int32_t depth;      // the iteration the result belongs to
    int32_t score;      // centipawns from the root's side to move; mates as MateValue - plies
    Move bestMove;
    const Move* pv;     // the root's line, bestMove first, 0-terminated; valid during the call
    int32_t elapsedMs;  // wall clock since the search began
    uint64_t nodes;     // searchNodes() at the report
};

// Any search thread, after storing a new best root result: the report follows at the main
// thread's next check (within a tick), so that no report is written while a lock is held.
void noteBestMoveChanged();
// Main thread: sends the new-best report noted since the last report, if any.
void sendPendingBestMove();
// Main thread, after iteration `depth` completed: reports it (this covers a pending new best).
void reportIterationDone();
