// Principal-variation buffers: 0-terminated move lines that every search node fills for its
// caller.
#pragma once
#include "engine/position/types.h"

constexpr int PvLineLength = 256;

// line = move followed by the child's line, terminator included.
inline void setLine(Move* line, Move move, const Move* childLine) {
    line[0] = move;
    int i = 0;
    do {
        line[i + 1] = childLine[i];
    } while (childLine[i++] != 0 && i < PvLineLength - 1);
    line[PvLineLength - 1] = 0;
}
