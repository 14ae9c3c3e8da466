// The time rules of a running search, the resume point of the root search and the unwind to it.
#include "engine/search/searchStop.h"

#include "engine/search/iterate.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchProgress.h"

std::jmp_buf rootResumePoint;

namespace {

constexpr int EasyMoveMargin = 150;           // depth-1 score lead that makes a move easy
constexpr int64_t EasyMoveShare = 51;         // of 256: about a fifth of the soft limit
constexpr int64_t NextIterationShare = 154;   // of 256: about 60 %; past it no new iteration

// Thinking on the own clock (not pondering): the time limits apply.
bool timeLimitsApply() { return searchLimits.mode == 1; }

bool inputWaits() { return searchLimits.pollInput != nullptr && searchLimits.pollInput() != 0; }

bool nodeLimitReached() {
    return searchLimits.nodeLimit != 0 && searchNodes() >= searchLimits.nodeLimit;
}

}  // namespace

void unwindSearch() { std::longjmp(rootResumePoint, 1); }

bool takeTick() {
    uint8_t tick = tickFlag.load(std::memory_order_relaxed);
    tickFlag.store(searchCountsNodes() ? NodeTick : 0, std::memory_order_relaxed);
    return tick == TimerTick;
}

void runStopCheck() {
    periodicCheck(takeTick());
    if (hasControl(abortNow)) unwindSearch();
}

void noteNewBestResult() {
    if (searchLimits.newBestResult != nullptr) searchLimits.newBestResult();
    noteBestMoveChanged();
    if (rootBestDepth > 1) {
        if (rootBestScore <= referenceScore - ScoreDropMargin) {
            // A falling score buys more time, even after the time was declared up.
            setStatus(scoreDropped);
            clearStatus(timeUp | easyMove);
        } else {
            clearStatus(scoreDropped);
        }
    }
}

void periodicCheck(bool timerTick) {
    if (hasControl(abortNow)) return;
    if (timerTick && inputWaits()) {
        setStatus(inputStop);
        setControl(abortNow);
        return;
    }
    sendPendingBestMove();
    bool pastHardLimit = false;
    if (timeLimitsApply()) {
        int64_t elapsed = searchClockMs();
        // A node limit is a hard limit: it stops even the first iteration.
        pastHardLimit = elapsed >= searchLimits.hardLimit || nodeLimitReached();
        if (pastHardLimit) setStatus(timeUp);
        // Past the soft limit a stable search stops only while on its first root move:
        // later moves of the iteration may still change the result.
        if (elapsed >= searchLimits.softLimit && !hasStatus(scoreDropped | droppedLastIteration) &&
            rootMoveIndex.load(std::memory_order_relaxed) == 0) {
            setStatus(timeUp);
        }
    }
    // Without a completed iteration only the hard limit stops the search: a first iteration
    // that runs long still leaves the engine time to move (the best root move so far, or the
    // first legal one).
    if (hasStatus(timeUp) && (hasControl(iterationDone) || pastHardLimit)) setControl(abortNow);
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
    if (inputWaits()) return true;
    if (timeLimitsApply()) {
        int64_t elapsed = searchClockMs();
        if (nodeLimitReached()) setStatus(timeUp);
        int64_t soft = searchLimits.softLimit;
        bool dropped = hasStatus(droppedLastIteration);
        if (elapsed >= soft && !dropped) setStatus(timeUp);
        if (elapsed >= (soft * EasyMoveShare) >> 8 && hasStatus(easyMove)) setStatus(timeUp);
        if (elapsed >= (soft * NextIterationShare) >> 8 && !dropped && !hasStatus(rootResearch)) {
            setStatus(timeUp);
        }
    }
    return hasStatus(timeUp);
}
