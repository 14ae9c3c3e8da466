// The thread fields of a search context in the MP builds: which thread searches in it, the
// split point through which several threads share the moves of one of its nodes, and the
// point a search in it unwinds to. SP builds keep an empty record in their place.
#pragma once
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <type_traits>

#include "engine/buildConfig.h"
#include "engine/position/types.h"
#include "platform/spinLock.h"

struct SearchContext;
struct MovePicker;

// A shared node. The master fills it under spLock before it recruits; from then on every
// field below spLock is read and written under spLock only, except the relaxed atomics,
// which are also read without it as hints that only hasten an exit.
struct SplitPoint {
    int32_t spBeta;
    int32_t spDepth;
    uint8_t spParentCaptureExtended;
    uint8_t spReduceQuietsOnly;
    uint8_t spSingleReply;          // root split: the root's single-reply flag
    SpinLock spLock;
    std::atomic<uint8_t> spExhausted;     // relaxed: no more moves will be handed out
    std::atomic<uint8_t> abortFlag;       // relaxed: aborted; a search in this context unwinds
    std::atomic<uint64_t> helperThreads;  // relaxed: threads other than the master still working here
    uint64_t childContexts;               // pool contexts of those helpers
    MovePicker* spPicker;           // node split: the node's picker, in the master's frame
    Move spBestMove;                // node split: the move that last raised alpha
    int32_t spBest;
    int32_t spAlpha;
    int32_t spMoveCount;            // node split: moves searched; root split: next root move
    Move* spSearched;               // node split: the searched list; root split: the root moves
    Move* spPv;                     // node split: the node's line, in the master's frame
    int16_t* spRootKeys;            // root split: the root keys; nullptr for a node split
    int32_t spAlphaFloor;           // root split: the key of a root move that fails low
};

struct ThreadFields {
    int32_t threadIndex;    // the thread searching here; set before the job is handed over
    int32_t contextIndex;   // 0 for the root context, 1..63 for the pool
    SearchContext* owner;   // pool context: the context whose split point it works for
    // Pool context: its job was taken up by its thread. Written under splitLock; until it is
    // set the master may take the job back.
    std::atomic<uint8_t> jobStarted;
    SplitPoint split;
    std::jmp_buf resumePoint;  // pool context: where an abandoned search here returns to
};

struct NoThreadFields {};

using ContextThreadFields = std::conditional_t<MultiThreaded, ThreadFields, NoThreadFields>;
