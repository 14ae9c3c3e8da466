// Reading the interface's lines, and collecting relayed bytes into lines.
#pragma once
#include <cstddef>

// Reads one line from fd a byte at a time (so nothing is read past it): up to capacity - 1
// bytes, ending after a line feed; a longer line arrives in pieces. Zero-terminates it and
// answers its length, 0 at the end of input.
int readInterfaceLine(int fd, char* line, int capacity);

// Bytes gathered into lines of up to LineCollectorCapacity - 1 characters. A longer line is
// handed on in pieces; only its first piece counts as the start of a line.
constexpr int LineCollectorCapacity = 1024;
struct LineCollector {
    char text[LineCollectorCapacity];
    int length;
    bool continued;  // the text continues a longer line
};

// Adds a byte; answers true when text holds a finished line or a full piece (zero-terminated),
// which the caller uses before the next byte.
bool collectByte(LineCollector* collector, char byte);

// Whether a line, after its leading blanks, begins with the word.
bool lineBeginsWith(const char* line, const char* word);
