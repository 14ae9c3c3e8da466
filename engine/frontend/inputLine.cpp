// The line reader: one byte per read, so that nothing after the line is taken from the pipe
// (the input poll asks the pipe whether a next line waits).
#include "engine/frontend/inputLine.h"

#include <cstring>

#include "engine/position/blankByte.h"
#include "platform/console.h"

bool readInputLine(char* line, int capacity) {
    std::memset(line, 0, size_t(capacity));
    int stored = 0;
    int received = 0;
    for (;;) {
        char byte;
        int got = readInput(&byte, 1);
        if (got < 0 || (got == 0 && received == 0)) {
            std::memset(line, 0, size_t(capacity));
            return false;
        }
        if (got == 0) break;  // the last line had no line feed
        ++received;
        if (stored < capacity - 1) line[stored++] = byte;
        if (byte == '\n') break;
    }
    while (stored > 0 && isBlankByte(line[stored - 1])) line[--stored] = 0;
    return true;
}
