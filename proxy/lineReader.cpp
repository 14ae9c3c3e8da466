// Line reading and collecting.
#include "proxy/lineReader.h"

#include <cstring>

#include "platform/descriptorIo.h"

int readInterfaceLine(int fd, char* line, int capacity) {
    int length = 0;
    while (length < capacity - 1) {
        char byte;
        if (readByteUnlessStopped(fd, -1, &byte) != 1) break;
        line[length++] = byte;
        if (byte == '\n') break;
    }
    line[length] = 0;
    return length;
}

bool collectByte(LineCollector* collector, char byte) {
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
