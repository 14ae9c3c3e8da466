// Reading "go" and turning its fields into limits: the clock fields go through the same time
// rules as the xboard clocks; depth, mate and nodes bound the search besides.
#include "engine/frontend/uciGo.h"

#include <cstring>

#include "engine/frontend/gameRecord.h"
#include "engine/frontend/timeControl.h"
#include "engine/frontend/uciOutput.h"
#include "engine/frontend/uciWords.h"
#include "engine/position/types.h"

namespace {

constexpr int32_t NoLimitMs = INT32_MAX;
constexpr int64_t MaxMoveTimeMs = int64_t(NoFixedMoveTime) - 1;
constexpr int64_t MoveTimeMarginMs = 60;  // a 50-ms tick and the way out of the search

}  // namespace

GoRequest readGoRequest(const char* text) {
    GoRequest request{};
    request.clockMs[Black] = request.clockMs[White] = -1;
    request.moveTimeMs = -1;
    char word[UciWordBytes];
    char value[UciWordBytes];
    while ((text = nextWord(text, word)) != nullptr) {
        if (std::strcmp(word, "infinite") == 0) {
            request.infinite = true;
            continue;
        }
        if (std::strcmp(word, "ponder") == 0) {
            request.ponder = true;
            continue;
        }
        // "searchmoves" lists moves to the end of the line; the search takes every root move.
        if (std::strcmp(word, "searchmoves") == 0) {
            printInfoString("searchmoves is not supported; every move is searched");
            break;
        }
        int64_t* target = nullptr;
        int64_t minimum = 0;
        bool positive = false;  // zero would mean "not sent"
        if (std::strcmp(word, "wtime") == 0) target = &request.clockMs[White];
        else if (std::strcmp(word, "btime") == 0) target = &request.clockMs[Black];
        else if (std::strcmp(word, "winc") == 0) target = &request.incrementMs[White];
        else if (std::strcmp(word, "binc") == 0) target = &request.incrementMs[Black];
        else if (std::strcmp(word, "movetime") == 0) target = &request.moveTimeMs;
        else if (std::strcmp(word, "movestogo") == 0) target = &request.movesToGo, positive = true;
        else if (std::strcmp(word, "depth") == 0) target = &request.depth, positive = true;
        else if (std::strcmp(word, "mate") == 0) target = &request.mate, positive = true;
        else if (std::strcmp(word, "nodes") == 0) target = &request.nodes, positive = true;
        if (target == nullptr) {
            printInfoString("unknown go field ignored: ", word);
            continue;
        }
        const char* after = nextWord(text, value);
        int64_t number = 0;
        if (after == nullptr || !readWholeNumber(value, &number)) {
            printInfoString("go field without a number ignored: ", word);
            continue;
        }
        text = after;
        if (positive && number <= 0) {
            printInfoString("go field needs a value above 0, ignored: ", word);
            continue;
        }
        *target = number < minimum ? minimum : number;
    }
    return request;
}

GoLimits limitsForGo(const GoRequest& request, int sideToMove, bool ponderOption) {
    GoLimits limits{};
    limits.mode = request.infinite || request.ponder ? 0 : 1;
    limits.waitsForStop = request.infinite || request.ponder;
    limits.softLimit = limits.hardLimit = NoLimitMs;
    if (request.moveTimeMs >= 0 || request.clockMs[sideToMove] >= 0) {
        ClockReading clock;
        clock.clockMs = request.clockMs[sideToMove] >= 0 ? request.clockMs[sideToMove] : 0;
        clock.movesLeft = request.movesToGo;
        clock.incrementMs = request.incrementMs[sideToMove];
        clock.ponder = ponderOption || request.ponder;
        clock.fixedMoveTime = NoFixedMoveTime;
        if (request.moveTimeMs >= 0) {
            // The clock is looked at every tick: stop a tick and a little early, so that the
            // answer arrives within the time an interface may enforce to the millisecond.
            int64_t time = request.moveTimeMs < MaxMoveTimeMs ? request.moveTimeMs : MaxMoveTimeMs;
            int64_t margin = time / 2 < MoveTimeMarginMs ? time / 2 : MoveTimeMarginMs;
            clock.fixedMoveTime = int32_t(time - margin);
        }
        clockLimits(clock, &limits.softLimit, &limits.hardLimit);
    }
    // The deepest iteration is maxDepth - 1. A mate in N moves is a line of 2N - 1 plies; two
    // plies more let every style's search see the mated side's position at full depth.
    int64_t depth = DefaultMaxDepth - 1;
    if (request.depth > 0 && request.depth < depth) depth = request.depth;
    if (request.mate > 0 && request.mate * 2 + 1 < depth) depth = request.mate * 2 + 1;
    limits.maxDepth = int32_t(depth + 1);
    limits.nodeLimit = request.nodes > 0 ? uint64_t(request.nodes) : 0;
    return limits;
}
