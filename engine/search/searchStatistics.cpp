// Killer, history and cutoff-counter updates.
#include "engine/search/searchStatistics.h"

// Credits moves in tables that share one index, read from the mover's square, so updates must run
// while the move is not on the board. History and cutoff counters are scaled down at a limit,
// which keeps them within 16 bits.
void updateKillersAndHistory(SearchContext& context, Move move, int depth) {
    Move* killers = context.killers[context.board.ply];
    if (move != killers[0]) {
        killers[1] = killers[0];
        killers[0] = move;
    }
    uint16_t& entry = context.history[historyIndex(context.board, move)];
    entry = uint16_t(entry + depth * depth);
    if (entry >= HistoryAgeingLimit) {
        // A quarter, not a half: old successes fade fast once one entry saturates.
        for (uint16_t& value : context.history) value = uint16_t((value + 1) / 4);
    }
}

namespace {

void addCutTry(SearchContext& context, Move move, uint32_t hit) {
    uint32_t& pair = context.cutStats[historyIndex(context.board, move)];
    uint32_t hits = (pair & 0xFFFF) + hit;
    uint32_t tries = (pair >> 16) + 1;
    // Halving both counts nearly keeps their ratio: 8001 hits in 16384 tries become 4000 in 8192.
    if (tries >= CutTriesLimit) {
        hits /= 2;
        tries /= 2;
    }
    pair = hits | tries << 16;
}

}  // namespace

void recordCutSuccess(SearchContext& context, Move move) { addCutTry(context, move, 1); }
void recordCutFailure(SearchContext& context, Move move) { addCutTry(context, move, 0); }
