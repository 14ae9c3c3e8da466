// Move-ordering statistics of a search context: killers, history and the cutoff counters
// whose ratio drives late-move pruning.
#pragma once
#include "engine/search/searchContext.h"

// First history entry of each piece code's 4096-entry block; codes that never stand on a
// square map to 0.
constexpr int32_t historyBase[16] = {0,     0,     4096,  8192,  12288, 16384, 20480, 0,
                                     0,     24576, 28672, 32768, 36864, 40960, 45056, 0};

// When one history entry reaches this, every entry is quartered.
constexpr int HistoryAgeingLimit = 28543;
// A cutoff counter pair is halved when its tries reach this.
constexpr uint32_t CutTriesLimit = 16384;

// Index of a move's history and cutoff entries; reads the mover from squares[from], so the
// move must not be made on the board.
inline int historyIndex(const Board& board, Move move) {
    return historyBase[board.squares[moveFrom(move)]] + (move & 0xFFF);
}

// hits * 16384 / tries of the move's cutoff counters.
inline uint32_t historyRatioOf(const SearchContext& context, Move move) {
    uint32_t pair = context.cutStats[historyIndex(context.board, move)];
    return (pair & 0xFFFF) * 16384u / (pair >> 16);
}

// A quiet move cut off or became the best move at `depth`: newest killer and history credit.
void updateKillersAndHistory(SearchContext& context, Move move, int depth);
void recordCutSuccess(SearchContext& context, Move move);
void recordCutFailure(SearchContext& context, Move move);
