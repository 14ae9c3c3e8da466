// Thinking lines during the search for protocol version 2, and the analysis status line.
#include "engine/frontend/searchDisplay.h"

#include <cstring>

#include "engine/frontend/commandLoop.h"
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/output.h"
#include "engine/position/coordinates.h"
#include "engine/search/iterate.h"
#include "engine/search/rootResult.h"
#include "engine/search/searchLimits.h"
#include "engine/search/searchProgress.h"

namespace {

constexpr int32_t MateShown = 100000;
constexpr int32_t NewMoveShownAfterMs = 1000;

// What the last line of this search showed; depth 0: nothing yet.
struct ShownLine {
    int32_t depth;
    int32_t score;
    Move move;
};
// Both showSearchProgress and showFinalResult compare with this record to avoid repeating a line.
// It is written by show and emptied by beginSearchDisplay, which has to run before each search, or
// a line equal to the previous search's last one would be dropped.
ShownLine lastShown = {};

bool displayOn() {
    return speaksProtocol2() && ((gameRecord.modeFlags & postOn) || gameRecord.analyseMode);
}

int appendNumber(char* buffer, int length, int capacity, uint64_t value) {
    // The largest 64-bit value, 18446744073709551615, has exactly 20 digits.
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0 && length < capacity - 1) buffer[length++] = digits[--count];
    // No terminating zero has been written; the caller puts one at the length answered here.
    return length;
}

void show(int32_t depth, int32_t score, int32_t elapsedMs, uint64_t nodes, const Move* pv) {
    char text[PrintBufferBytes];
    // The capacity is two bytes short to leave room for the line end: a line is at most 1029
    // characters, and CR, LF and the zero bring it to the full 1032.
    int length = formatThinkingLine(text, PrintBufferBytes - 2, depth, score, elapsedMs, nodes, pv);
    std::memcpy(text + length, "\r\n", 3);
    writeText(text);
    lastShown = {depth, score, pv[0]};
}

}  // namespace

int32_t protocolScore(int32_t score) {
    // The distance to mate in plies is halved, rounding up, to give moves: a score of MateValue -
    // 3 becomes 100000 + (3 + 1) / 2 = 100002, mate in two. The branch below mirrors this for the
    // side being mated.
    if (score > MateThreshold) return MateShown + (MateValue - score + 1) / 2;
    if (score < -MateThreshold) return -MateShown - (MateValue + score + 1) / 2;
    return score;
}

int formatThinkingLine(char* buffer, int capacity, int32_t depth, int32_t score, int32_t elapsedMs,
                       uint64_t nodes, const Move* pv) {
    int length = formatText(buffer, capacity, "%i %i %i ", depth, protocolScore(score), elapsedMs / 10);
    length = appendNumber(buffer, length, capacity, nodes);
    for (int i = 0; pv[i] != 0; ++i) {
        // The line is cut between moves: a move is added only if a blank and a full
        // MoveCoordinatesBytes still fit, so half a move is never shown.
        if (length + 1 + MoveCoordinatesBytes > capacity) break;
        buffer[length++] = ' ';
        length += writeMoveCoordinates(pv[i], buffer + length);
    }
    buffer[length] = 0;
    return length;
}

void beginSearchDisplay() { lastShown = {}; }

void showSearchProgress(const SearchProgress& progress) {
    if (!displayOn() || progress.bestMove == NoMove) return;
    // A new best move within an iteration is held back during the first second, when such changes
    // would flood the interface. Other events skip this test and meet only the duplicate check
    // below.
    if (progress.event == SearchEvent::NewBestMove &&
        (progress.elapsedMs < NewMoveShownAfterMs || progress.bestMove == lastShown.move)) {
        return;
    }
    if (progress.depth == lastShown.depth && progress.score == lastShown.score &&
        progress.bestMove == lastShown.move) {
        return;  // nothing new
    }
    show(progress.depth, progress.score, progress.elapsedMs, progress.nodes, progress.pv);
}

void showFinalResult() {
    // A zero move or depth means the search has no result to show.
    if (!displayOn() || rootBestMove == 0 || rootBestDepth == 0) return;
    if (int32_t(rootBestDepth) == lastShown.depth && rootBestScore == lastShown.score &&
        Move(rootBestMove) == lastShown.move) {
        return;
    }
    show(int32_t(rootBestDepth), rootBestScore, searchRecord.elapsed, searchNodes(), rootPv);
}

void showSearchStatus() {
    if (!searchRunning) return;
    int total = 0;
    while (rootMoves[total] != 0) ++total;
    int index = rootMoveIndex.load(std::memory_order_relaxed);
    // The index is read while the search may be moving it, so it is brought back into the list: to
    // the last move, or to 0 when the list is empty, in which case the move text stays empty.
    if (index >= total) index = total > 0 ? total - 1 : 0;
    char move[MoveCoordinatesBytes] = "";
    if (total > 0) writeMoveCoordinates(rootMoves[index], move);
    char nodes[24];
    nodes[appendNumber(nodes, 0, int(sizeof nodes), searchNodes())] = 0;
    // Moves left leaves out the one being searched: index 4 of 30 moves gives 30 - 4 - 1 = 25.
    printText("stat01: %i %s %i %i %i %s\r\n", searchElapsedMs() / 10, nodes, int32_t(rootBestDepth),
              total - index - 1, total, move);
}
