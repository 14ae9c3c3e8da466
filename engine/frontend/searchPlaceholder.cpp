// Temporary: the search does not exist yet, so thinking finds no move.
#include "engine/frontend/gameRecord.h"
#include "engine/frontend/thinkingLine.h"
#include "engine/frontend/timeControl.h"

void allocateTime(int32_t* softLimit, int32_t* hardLimit) {
    *softLimit = 0;
    *hardLimit = 0;
}

void think(uint8_t mode) {
    searchRecord.mode = mode;
    searchRecord.bestMove = 0;
}

void updateThinkingRecord() {}
void printThinkingLine(Move) {}
