// The thinking record and the thinking line.
#include "engine/frontend/thinkingLine.h"

#include <cstring>

#include "engine/frontend/gameRecord.h"
#include "engine/frontend/output.h"
#include "engine/position/tables.h"
#include "engine/search/materialLine.h"
#include "engine/search/pvLine.h"

// Keeps the latest search result worth showing and turns it into one output line once the engine
// has moved. During the search, updateThinkingRecord copies from searchRecord; afterwards
// printThinkingLine replaces the moves but keeps score, depth, time and nodes. Those numbers may
// therefore come from an earlier search if the last one stayed too shallow or too short.
ThinkingRecord thinkingRecord = {};

namespace {

constexpr int32_t ThinkingMinDepth = 7;
constexpr int32_t ThinkingMinElapsedMs = 100;
constexpr int32_t MateDisplayThreshold = 24000;
constexpr int32_t MateDisplayShift = 8192;
constexpr int ContinuationDepth = 2;
constexpr int ContinuationMoves = 5;

}  // namespace

void updateThinkingRecord() {
    if (!(gameRecord.modeFlags & postOn)) return;
    if (searchRecord.depth < ThinkingMinDepth || searchRecord.elapsed < ThinkingMinElapsedMs) return;
    thinkingRecord.score = searchRecord.score;
    thinkingRecord.nodes = searchRecord.nodes;
    thinkingRecord.elapsed = searchRecord.elapsed;
    thinkingRecord.depth = searchRecord.depth;
    std::memcpy(thinkingRecord.line, searchRecord.pv, sizeof thinkingRecord.line);
}

int32_t displayedScore(int32_t score) {
    // A score of 24001 is shown as 15809; exactly 24000 still counts as an ordinary score.
    if (score > MateDisplayThreshold) return score - MateDisplayShift;
    if (score < -MateDisplayThreshold) return score + MateDisplayShift;
    if (score == 0) return 0;
    // The mask gives 0 to 31, so the offset runs from -15 to 16. Zero and mate scores return
    // earlier and leave the random generator unstepped.
    return score + int32_t(stepRandom() & 31) - 15;
}

void printThinkingLine(Move played) {
    thinkingRecord.line[0] = played;
    Move continuation[PvLineLength];
    materialLine(gameContext(), ContinuationDepth, -MateValue, MateValue, continuation);
    int i = 0;
    for (; i < ContinuationMoves && continuation[i] != 0; ++i) thinkingRecord.line[i + 1] = continuation[i];
    // Clears the moves left from the previous line. At most five continuation moves are copied, so
    // the last slot is always 0.
    for (; i < ThinkingLineMoves - 1; ++i) thinkingRecord.line[i + 1] = 0;
    if (!(gameRecord.modeFlags & postOn) || thinkingRecord.line[0] == 0) return;

    char text[PrintBufferBytes];
    int length = formatText(text, PrintBufferBytes, "%i %i %i %u ", thinkingRecord.depth,
                            displayedScore(thinkingRecord.score), thinkingRecord.elapsed / 10,
                            uint32_t(thinkingRecord.nodes));
    for (int m = 0; m < ThinkingLineMoves && thinkingRecord.line[m] != 0; ++m) {
        char moveChars[MoveTextBytes];
        Move move = thinkingRecord.line[m];
        moveText(move, moveChars);
        int shown = movePromotion(move) != 0 ? 6 : 4;
        std::memcpy(text + length, moveChars, shown);
        length += shown;
        text[length++] = ' ';
    }
    // Three bytes include the terminating zero that ends the text for writeText.
    std::memcpy(text + length, "\r\n", 3);
    writeText(text);
}
