// One SearchContext per search thread: the position (board and key history) and the search's
// per-thread statistics. Context 0 is the game board.
#pragma once
#include "engine/buildConfig.h"
#include "engine/position/position.h"
#include "engine/search/splitPoint.h"

constexpr int KillerPlies = 250;
constexpr int HistorySize = 12 * 4096;

struct SearchContext : Position {
    int32_t quiescenceCheckThreshold;
    Move killers[KillerPlies][2];
    uint16_t history[HistorySize];
    uint32_t cutStats[HistorySize];  // hits in the low half, tries in the high half
    [[no_unique_address]] ContextThreadFields thread;  // MP builds: thread and split point
};

// Empties the killers, history and quiescence threshold, and gives every cut statistic one hit
// in one try.
void clearSearchStatistics(SearchContext& context);

extern SearchContext searchContexts[ContextCount];

inline SearchContext& gameContext() { return searchContexts[0]; }
inline Board& gameBoard() { return searchContexts[0].board; }
