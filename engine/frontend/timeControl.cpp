// Time control: limits from the clocks, the driver's entry into the search, publication of
// the search's result, the periodic check and the end-of-iteration rules.
#include "engine/frontend/timeControl.h"

#include <cstddef>
#include <cstring>

#include "engine/frontend/commandLoop.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/thinkingLine.h"
#include "engine/position/moveGen.h"
#include "engine/search/iterate.h"
#include "engine/search/rootResult.h"
#include "platform/clock.h"

uint32_t searchStart = 0;
std::atomic<int32_t> rootMoveIndex{0};
int32_t referenceScore = 0;
std::atomic<uint32_t> searchStatus{0};
std::atomic<uint32_t> searchControl{0};
bool searchPollsInput = true;

namespace {

constexpr int64_t ClockReserveMs = 1000;      // always kept back
constexpr int64_t MovesPeriodCap = 32;        // a period's moves are planned 32 at most
constexpr int64_t SuddenDeathMoves = 29;      // sudden death and increment: T + 28 I over 29
constexpr int EasyMoveMargin = 150;           // depth-1 score lead that makes a move easy
constexpr int64_t EasyMoveShare = 51;         // of 256: about a fifth of the soft limit
constexpr int64_t NextIterationShare = 154;   // of 256: about 60 %; past it no new iteration

int32_t clampToInt32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

// Thinking on the own clock (not pondering): the time limits apply.
bool timeLimitsApply() { return searchRecord.mode == 1; }

}  // namespace

int32_t searchElapsedMs() { return int32_t(tickMs() - searchStart); }

void allocateTime(int32_t* softLimit, int32_t* hardLimit) {
    const GameRecord& game = gameRecord;
    if (uint32_t(game.fixedMoveTime) < uint32_t(NoFixedMoveTime)) {
        *softLimit = *hardLimit = game.fixedMoveTime;
        return;
    }
    // 64-bit arithmetic: "level" and "time" accept any 32-bit number.
    int64_t available = int64_t(game.engineClock) - ClockReserveMs;
    if (available < 0) available = 0;
    int64_t increment = int64_t(game.levelIncrement) * 1000;
    int64_t total, soft;
    if (game.levelMoves > 0) {
        int64_t left = game.levelMoves - int64_t((game.gamePly >> 1) % game.levelMoves);
        if (left > MovesPeriodCap) left = MovesPeriodCap;
        total = available + (left - 1) * increment;
        soft = total / left;
    } else {
        total = available + (SuddenDeathMoves - 1) * increment;
        soft = total / SuddenDeathMoves;
    }
    int64_t hard = total >> 1;
    if (game.modeFlags & ponderOn) soft = soft * 5 / 4;  // the opponent's time is used too
    if (soft > available) soft = available;
    if (hard > available) hard = available;
    *softLimit = clampToInt32(soft);
    *hardLimit = clampToInt32(hard);
}

void think(uint8_t mode) {
    allocateTime(&searchRecord.softLimit, &searchRecord.hardLimit);
    searchRecord.mode = mode;
    searchRecord.maxDepth = gameRecord.maxDepth;
    std::memset(static_cast<void*>(&searchRecord.bestMove), 0,
                sizeof(SearchRecord) - offsetof(SearchRecord, bestMove));
    Move moves[MoveListCapacity];
    int count = legalMoves(gameBoard(), moves);
    iterate(gameContext(), moves, count);
    publishResult();
}

void publishResult() {
    searchRecord.bestMove = Move(rootBestMove);
    searchRecord.score = rootBestScore;
    searchRecord.depth = int32_t(rootBestDepth);
    searchRecord.elapsed = searchElapsedMs();
    searchRecord.nodes = gameContext().board.nodes;
    constexpr int PublishedMoves = 7;
    int i = 0;
    for (; i < PublishedMoves && rootPv[i] != 0; ++i) searchRecord.pv[i] = rootPv[i];
    searchRecord.pv[i] = 0;
}

void publishIteration() {
    publishResult();
    updateThinkingRecord();
    if (searchRecord.depth > 1) {
        if (rootBestScore <= referenceScore - ScoreDropMargin) {
            // A falling score buys more time, even after the time was declared up.
            setStatus(scoreDropped);
            clearStatus(timeUp | easyMove);
        } else {
            clearStatus(scoreDropped);
        }
    }
}

void periodicCheck() {
    if (hasControl(abortNow)) return;
    if (searchPollsInput && pollInput() != 0) {
        setStatus(inputStop);
        setControl(abortNow);
        return;
    }
    if (timeLimitsApply()) {
        int32_t elapsed = searchElapsedMs();
        if (elapsed >= searchRecord.hardLimit) setStatus(timeUp);
        // Past the soft limit a stable search stops only while on its first root move:
        // later moves of the iteration may still change the result.
        if (elapsed >= searchRecord.softLimit && !hasStatus(scoreDropped | droppedLastIteration) &&
            rootMoveIndex.load(std::memory_order_relaxed) == 0) {
            setStatus(timeUp);
        }
    }
    // Without a completed iteration there is no move to play: only input stops the search.
    if (hasControl(iterationDone) && hasStatus(timeUp)) setControl(abortNow);
}

bool endOfIterationStops(int depth) {
    if (hasControl(abortNow)) return true;
    setControl(iterationDone);
    if (depth > 1) {
        if (hasStatus(scoreDropped)) {
            setStatus(droppedLastIteration);
        } else {
            clearStatus(droppedLastIteration);
        }
        clearStatus(scoreDropped);
    } else {
        // A recapture, or a move far ahead of the second best, needs little thought.
        bool recapture = moveTo(rootMoves[0]) == rootContext->board.state.captureSquare;
        bool standsOut = rootMoves[0] != 0 && rootMoves[1] != 0 &&
                         rootKeys[0] - rootKeys[1] >= EasyMoveMargin;
        if (recapture || standsOut) setStatus(easyMove);
    }
    referenceScore = rootBestScore;
    if (searchPollsInput && pollInput() != 0) return true;
    if (timeLimitsApply()) {
        int64_t elapsed = searchElapsedMs();
        int64_t soft = searchRecord.softLimit;
        bool dropped = hasStatus(droppedLastIteration);
        if (elapsed >= soft && !dropped) setStatus(timeUp);
        if (elapsed >= (soft * EasyMoveShare) >> 8 && hasStatus(easyMove)) setStatus(timeUp);
        if (elapsed >= (soft * NextIterationShare) >> 8 && !dropped && !hasStatus(rootResearch)) {
            setStatus(timeUp);
        }
    }
    return hasStatus(timeUp);
}
