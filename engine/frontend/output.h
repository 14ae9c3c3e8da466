// All text the engine sends: the write primitive, the small formatter ("%i", "%u", "%s"),
// the six-character move text and the "move" line.
#pragma once
#include <cstdint>

#include "engine/position/types.h"

// One value for the formatter: a number (for "%i" and "%u") or a zero-terminated text ("%s").
// A conversion that meets a value of the other kind, or no value at all, prints 0 or nothing.
struct FormatValue {
    bool isText = false;
    uint32_t number = 0;  // two's-complement bits; "%i" reads them signed
    const char* text = nullptr;

    FormatValue() = default;
    FormatValue(int32_t value) : number(uint32_t(value)) {}
    FormatValue(uint32_t value) : number(value) {}
    FormatValue(const char* value) : isText(true), text(value) {}
};

constexpr int PrintBufferBytes = 1032;
constexpr int MoveTextBytes = 7;  // six characters and the terminating zero

// Writes a zero-terminated text to standard output at once; a failed write is ignored.
void writeText(const char* text);

// Fills `buffer` (capacity bytes, the zero included) from `format`; answers the characters
// written without the zero. Output that does not fit is cut off; the zero is always written.
int formatValues(char* buffer, int capacity, const char* format, const FormatValue* values,
                 int valueCount);

template <typename... Values>
int formatText(char* buffer, int capacity, const char* format, Values... values) {
    const FormatValue list[] = {FormatValue(values)..., FormatValue()};
    return formatValues(buffer, capacity, format, list, int(sizeof...(Values)));
}

// Formats into a buffer of PrintBufferBytes and writes the result.
template <typename... Values>
void printText(const char* format, Values... values) {
    char buffer[PrintBufferBytes];
    formatText(buffer, PrintBufferBytes, format, values...);
    writeText(buffer);
}

// Six characters and a zero: "e2e4  " for a plain move, "e7e8=q" for a promotion.
void moveText(Move move, char* buffer);

// "move " followed by the move text and CR LF.
void printMoveLine(Move move);
// Protocol version 2: "move " followed by the move in coordinates (e2e4, e7e8q) and CR LF.
void printCoordinateMoveLine(Move move);
