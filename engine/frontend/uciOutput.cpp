// The UCI lines: scores as centipawns or moves to mate, the table's fill, the info line and
// the best-move line.
#include "engine/frontend/uciOutput.h"

#include "engine/frontend/output.h"
#include "engine/position/coordinates.h"
#include "engine/search/searchProgress.h"
#include "engine/search/transpositionTable.h"

namespace {

// Turns search results into UCI text lines. printInfoLine gathers a report's score, node counts,
// table fill and move line in one local buffer and writes it in a single call, with scoreText,
// decimalText and hashFullPermill supplying its fields. The other printers send short fixed
// patterns straight to printText.
constexpr uint64_t HashFullSample = 1000;
constexpr int ResetDepthByte = 128;  // the depth a slot gets at position set-up: not written since

// The formatter knows 32-bit numbers only; node counts need 64 bits.
void decimalText(uint64_t value, char* buffer) {
    char digits[24];
    int count = 0;
    // Digits come out lowest first and are reversed below; testing after the first pass makes 0
    // print as "0" rather than as empty text.
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i) buffer[i] = digits[count - 1 - i];
    buffer[count] = 0;
}

}  // namespace

void scoreText(int32_t score, char* buffer, int capacity) {
    if (score > MateThreshold) {
        // The distance from MateValue counts plies, rounded up to moves: MateValue - 3 gives (3 +
        // 1) / 2 = 2.
        formatText(buffer, capacity, "mate %i", int32_t((MateValue - score + 1) / 2));
    } else if (score < -MateThreshold) {
        // The mated side's distance is halved without rounding up: -MateValue + 4 gives -(4 / 2) =
        // -2.
        formatText(buffer, capacity, "mate %i", int32_t(-((MateValue + score) / 2)));
    } else {
        formatText(buffer, capacity, "cp %i", score);
    }
}

int32_t hashFullPermill() {
    uint64_t sample = hashSlotCount < HashFullSample ? hashSlotCount : HashFullSample;
    if (sample == 0) return 0;
    uint64_t used = 0;
    for (uint64_t i = 0; i < sample; ++i) {
        uint64_t data = loadHashWord(hashTable[i].data);
        // A slot counts only when it is filled, is past its reset state and carries the current
        // hashAge, so entries left from other ages do not raise the figure.
        if (data != 0 && hashDataDepth(data) != ResetDepthByte && uint32_t(hashDataAge(data)) == hashAge) {
            ++used;
        }
    }
    // Dividing by the real sample keeps the scale for a small table: 64 used of 256 slots gives
    // 250.
    return int32_t(used * 1000 / sample);
}

void printInfoLine(const SearchProgress& report) {
    char line[PrintBufferBytes];
    char score[32];
    char nodes[24];
    char nps[24];
    int pvLength = 0;
    while (report.pv != nullptr && report.pv[pvLength] != 0) ++pvLength;
    // The deepest line the search reports is its principal variation.
    int32_t selDepth = pvLength > report.depth ? pvLength : report.depth;
    int32_t elapsed = report.elapsedMs > 0 ? report.elapsedMs : 0;
    scoreText(report.score, score, sizeof score);
    decimalText(report.nodes, nodes);
    // An elapsed time of 0 divides as 1, which avoids a division by zero; 50000 nodes in 20 ms
    // give 2500000.
    decimalText(report.nodes * 1000 / uint64_t(elapsed > 0 ? elapsed : 1), nps);
    int length = formatText(line, PrintBufferBytes,
                            "info depth %i seldepth %i score %s nodes %s nps %s time %i hashfull %i",
                            report.depth, selDepth, score, nodes, nps, elapsed, hashFullPermill());
    if (pvLength > 0) length += formatText(line + length, PrintBufferBytes - length, " pv");
    // Each pass adds at most six bytes, a space and five characters, so the margin of 8 still
    // leaves room for the newline and the terminating zero. A longer line is cut between moves.
    for (int i = 0; i < pvLength && length < PrintBufferBytes - 8; ++i) {
        line[length++] = ' ';
        length += writeMoveCoordinates(report.pv[i], line + length);
    }
    line[length++] = '\n';
    line[length] = 0;
    writeText(line);
}

void printInfoString(const char* text, const char* more) {
    printText("info string %s%s\n", text, more);
}

void printBestMove(Move move, Move ponder) {
    char best[MoveCoordinatesBytes] = "0000";
    char reply[MoveCoordinatesBytes];
    if (move != NoMove) writeMoveCoordinates(move, best);
    if (move != NoMove && ponder != NoMove) {
        writeMoveCoordinates(ponder, reply);
        printText("bestmove %s ponder %s\n", best, reply);
    } else {
        printText("bestmove %s\n", best);
    }
}
