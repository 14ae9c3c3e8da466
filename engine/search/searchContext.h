// One SearchContext per search thread: the board, the search's per-thread statistics and
// the key history. Context 0 is the game board.
#pragma once
#include "engine/buildConfig.h"
#include "engine/position/board.h"

constexpr int KillerPlies = 250;
constexpr int HistorySize = 12 * 4096;

struct SearchContext {
    Board board;
    int32_t quiescenceCheckThreshold;
    Move killers[KillerPlies][2];
    uint16_t history[HistorySize];
    uint32_t cutStats[HistorySize];  // hits in the low half, tries in the high half
    uint64_t keyHistory[KeyHistorySize];  // entry i: key of the position whose positionIndex was i
};

extern SearchContext searchContexts[ContextCount];

inline SearchContext& gameContext() { return searchContexts[0]; }
inline Board& gameBoard() { return searchContexts[0].board; }
