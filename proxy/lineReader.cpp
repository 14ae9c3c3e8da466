// Line reading and collecting.
#include "proxy/lineReader.h"

#include <cstdlib>
#include <cstring>

#include "platform/descriptorIo.h"

// The buffer is kept from call to call and only grows, so one InterfaceLine, zeroed before first
// use, serves many reads until releaseInterfaceLine.
long readInterfaceLine(int fd, int stopFd, int otherStopFd, InterfaceLine* line) {
    line->length = 0;
    if (line->text) line->text[0] = 0;
    for (;;) {
        char byte;
        int got = readByteUnlessStopped(fd, stopFd, &byte, otherStopFd);
        if (got < 0) return -1;
        if (got == 0) break;
        // Grows while there is still room for a line feed and the zero: a 256-byte buffer is
        // doubled once 254 characters are in it.
        if (line->length + 3 > line->capacity) {
            size_t capacity = line->capacity ? 2 * line->capacity : 256;
            char* grown = static_cast<char*>(std::realloc(line->text, capacity));
            // A failed realloc leaves the old block valid, so text and capacity must change
            // together or not at all.
            if (grown) line->text = grown, line->capacity = capacity;
        }
        // Room is kept for the line feed and the zero.
        if (line->length + (byte == '\n' ? 2 : 3) <= line->capacity) line->text[line->length++] = byte;
        if (byte == '\n') break;
    }
    if (line->text) line->text[line->length] = 0;
    return long(line->length);
}

void releaseInterfaceLine(InterfaceLine* line) {
    std::free(line->text);
    *line = InterfaceLine{nullptr, 0, 0};
}

bool collectByte(LineCollector* collector, char byte) {
    // The finished text stays readable until the next byte arrives and is cleared only here. The
    // length test keeps an empty collector from reading before its text.
    if (collector->length == LineCollectorCapacity - 1 || (collector->length > 0 && collector->text[collector->length - 1] == '\n')) {
        // The caller has used the previous line or piece.
        collector->continued = collector->text[collector->length - 1] != '\n';
        collector->length = 0;
    }
    collector->text[collector->length++] = byte;
    collector->text[collector->length] = 0;
    return byte == '\n' || collector->length == LineCollectorCapacity - 1;
}

bool lineBeginsWith(const char* line, const char* word) {
    while (*line && static_cast<signed char>(*line) <= 32) ++line;
    return std::strncmp(line, word, std::strlen(word)) == 0;
}
