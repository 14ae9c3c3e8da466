// Splitting a command-line text into arguments.
#include "platform/commandSplit.h"

namespace {

bool isSeparator(char c) { return c != 0 && static_cast<signed char>(c) <= 32; }

}  // namespace

int splitArguments(char* text, char** argv, int capacity) {
    int count = 0;
    char* p = text;
    // One slot is reserved for the closing null: a capacity of 3 yields at most two arguments, and
    // the text after them is left unsplit.
    while (count + 1 < capacity) {
        while (isSeparator(*p)) ++p;
        if (*p == 0) break;
        char* start = p;
        if (*p == '"' || *p == '\'') {
            char quote = *p++;
            start = p;
            while (*p && *p != quote) ++p;
        } else {
            while (*p && !isSeparator(*p)) ++p;
        }
        argv[count++] = start;
        // Stops before the step below, which would otherwise move p past the text's end.
        if (*p == 0) break;
        *p++ = 0;
    }
    if (capacity > 0) argv[count] = nullptr;
    return count;
}
