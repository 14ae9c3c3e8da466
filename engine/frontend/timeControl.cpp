// Time control: limits from the clocks, the driver's entry into the search, publication of
// the search's result.
#include "engine/frontend/timeControl.h"

#include <cstring>

#include "engine/frontend/commandLoop.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/searchDisplay.h"
#include "engine/frontend/thinkingLine.h"
#include "engine/position/moveGen.h"
#include "engine/search/iterate.h"
#include "engine/search/rootResult.h"
#include "platform/clock.h"

bool searchPollsInput = true;

namespace {

constexpr int64_t ClockReserveMs = 1000;      // kept back for the interface's latency
constexpr int64_t HardLimitSoftMultiple = 3;  // a move never takes more than three targets
constexpr int64_t MovesPeriodCap = 32;        // a period's moves are planned 32 at most
constexpr int64_t SuddenDeathMoves = 29;      // sudden death and increment: T + 28 I over 29

int32_t clampToInt32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

}  // namespace

void clockLimits(const ClockReading& clock, int32_t* softLimit, int32_t* hardLimit) {
    if (uint32_t(clock.fixedMoveTime) < uint32_t(NoFixedMoveTime)) {
        *softLimit = *hardLimit = clock.fixedMoveTime;
        return;
    }
    // 64-bit arithmetic: the interface may send any 32-bit number. A clock under two
    // seconds keeps half of itself back rather than a whole second, so that the time is
    // spent in proportion down to the last move instead of running out a move at a time.
    int64_t time = clock.clockMs > 0 ? clock.clockMs : 0;
    int64_t reserve = time / 2 < ClockReserveMs ? time / 2 : ClockReserveMs;
    int64_t available = time - reserve;
    int64_t increment = clock.incrementMs;
    int64_t total, soft;
    if (clock.movesLeft > 0) {
        int64_t left = clock.movesLeft;
        if (left > MovesPeriodCap) left = MovesPeriodCap;
        total = available + (left - 1) * increment;
        soft = total / left;
    } else {
        total = available + (SuddenDeathMoves - 1) * increment;
        soft = total / SuddenDeathMoves;
    }
    int64_t hard = total >> 1;
    if (clock.ponder) soft = soft * 5 / 4;  // the opponent's time is used too
    // An iteration past its first root move may run over the target; not by more than this.
    if (hard > soft * HardLimitSoftMultiple) hard = soft * HardLimitSoftMultiple;
    if (soft > available) soft = available;
    if (hard > available) hard = available;
    *softLimit = clampToInt32(soft);
    *hardLimit = clampToInt32(hard);
}

void allocateTime(int32_t* softLimit, int32_t* hardLimit) {
    const GameRecord& game = gameRecord;
    ClockReading clock;
    clock.clockMs = game.engineClock;
    // The moves still to play in this period, counting from the full moves played.
    clock.movesLeft =
        game.levelMoves > 0 ? game.levelMoves - int64_t((game.gamePly >> 1) % game.levelMoves) : 0;
    clock.incrementMs = game.levelIncrementMs;
    clock.ponder = (game.modeFlags & ponderOn) != 0;
    clock.fixedMoveTime = game.fixedMoveTime;
    clockLimits(clock, softLimit, hardLimit);
}

void think(uint8_t mode) {
    allocateTime(&searchLimits.softLimit, &searchLimits.hardLimit);
    searchLimits.mode = mode;
    searchLimits.maxDepth = gameRecord.maxDepth;
    searchLimits.computerOpponent = (gameRecord.modeFlags & computerOpponent) != 0;
    searchLimits.pollInput = searchPollsInput ? pollInput : nullptr;
    searchLimits.newBestResult = publishIteration;
    searchLimits.newHelperResult = publishResult;
    // Version 2 interfaces see the search as it goes and may count time in nodes.
    bool protocol2 = speaksProtocol2();
    searchLimits.nodeRate = protocol2 ? gameRecord.nodeRate : 0;
    searchLimits.nodeLimit = gameRecord.nodeLimit;
    searchLimits.progress = protocol2 ? showSearchProgress : nullptr;
    if (protocol2) beginSearchDisplay();
    searchGameBoard();
}

void searchGameBoard() {
    std::memset(static_cast<void*>(&searchRecord), 0, sizeof searchRecord);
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
}
