// The engine's output primitive, formatter and move text.
#include "engine/frontend/output.h"

#include <cstring>

#include "engine/position/coordinates.h"
#include "platform/console.h"

namespace {

// Digits of a number are produced backwards in a scratch area; 16 bytes hold any 32-bit value.
constexpr int NumberScratchBytes = 16;

// Writes the digits from right to left so that they end just before scratchEnd, and answers their
// count. The text therefore starts at scratchEnd minus that count, and no terminating zero is
// added.
int numberText(uint32_t magnitude, bool negative, char* scratchEnd) {
    char* cursor = scratchEnd;
    // The test comes after the first digit, so that 0 prints as "0" and not as an empty text.
    do {
        *--cursor = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) *--cursor = '-';
    return int(scratchEnd - cursor);
}

}  // namespace

void writeText(const char* text) { writeOutput(text, int(std::strlen(text))); }

int formatValues(char* buffer, int capacity, const char* format, const FormatValue* values,
                 int valueCount) {
    if (capacity <= 0) return 0;
    int length = 0;
    int nextValue = 0;
    auto append = [&](const char* text, int count) {
        // One byte is kept back for the terminating zero. Once the buffer is full, room is 0 and
        // later pieces add nothing, while the loop still runs through the rest of the format.
        int room = capacity - 1 - length;
        if (count > room) count = room;
        if (count > 0) std::memcpy(buffer + length, text, size_t(count));
        if (count > 0) length += count;
    };
    for (const char* cursor = format; *cursor != 0; ++cursor) {
        if (*cursor != '%') {
            append(cursor, 1);
            continue;
        }
        char conversion = *++cursor;
        // A lone "%" at the end must leave the loop here, or the loop's own step would move past
        // the terminating zero.
        if (conversion == 0) break;
        if (conversion != 'i' && conversion != 'u' && conversion != 's') {
            append(cursor, 1);  // "%%" gives "%", "%d" gives "d"; no value is used
            continue;
        }
        FormatValue value = nextValue < valueCount ? values[nextValue] : FormatValue();
        ++nextValue;
        if (conversion == 's') {
            if (value.isText && value.text != nullptr) append(value.text, int(std::strlen(value.text)));
            continue;
        }
        uint32_t bits = value.isText ? 0 : value.number;
        bool negative = conversion == 'i' && int32_t(bits) < 0;
        char scratch[NumberScratchBytes];
        // Negating in unsigned arithmetic keeps the smallest value defined: bits 0x80000000 give
        // the magnitude 2147483648, printed as "-2147483648", which takes 11 of the 16 scratch
        // bytes.
        int digits = numberText(negative ? 0u - bits : bits, negative, scratch + NumberScratchBytes);
        append(scratch + NumberScratchBytes - digits, digits);
    }
    buffer[length] = 0;
    return length;
}

void moveText(Move move, char* buffer) {
    writeSquareText(moveFrom(move), buffer);
    writeSquareText(moveTo(move), buffer + 2);
    int promotion = movePromotion(move);
    // Blanks fill the promotion places, so the text is six characters long for either kind of
    // move.
    buffer[4] = promotion ? '=' : ' ';
    buffer[5] = promotion ? pieceLetters[promotion] : ' ';
    buffer[6] = 0;
}

void printMoveLine(Move move) {
    char text[MoveTextBytes];
    moveText(move, text);
    printText("move %s\r\n", text);
}

void printCoordinateMoveLine(Move move) {
    char text[MoveCoordinatesBytes];
    writeMoveCoordinates(move, text);
    printText("move %s\r\n", text);
}
