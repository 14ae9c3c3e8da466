// Reading the interface's lines, and collecting relayed bytes into lines.
#pragma once
#include <cstddef>

// One line of the interface's input, of any length.
struct InterfaceLine {
    char* text;       // zero-terminated, line feed included; null before the first line
    size_t length;
    size_t capacity;  // bytes allocated
};

// Reads one whole line from fd a byte at a time (so nothing is read past it), up to and
// including its line feed or the end of input. Answers its length, 0 at the end of input, or -1
// when stopFd or otherStopFd (either may be -1) became readable first. Should memory run out,
// the rest of the line is read and dropped.
long readInterfaceLine(int fd, int stopFd, int otherStopFd, InterfaceLine* line);
void releaseInterfaceLine(InterfaceLine* line);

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
