// Splitting the command-line text into arguments.
#include "engine/frontend/commandLine.h"

#include "engine/frontend/textScan.h"

char commandLine[CommandLineBytes];

int splitCommandLine(char* text, char** argv) {
    int argc = 0;
    char* cursor = text;
    while (argc < MaxArguments) {
        while (*cursor != 0 && isBlankByte(*cursor)) ++cursor;
        if (*cursor == 0) break;
        char* end;
        if (*cursor == '"' || *cursor == '\'') {
            char quote = *cursor++;
            end = cursor;
            while (*end != 0 && *end != quote) ++end;
        } else {
            // No separate test for the terminator is needed: zero is below 32 and so counts as
            // blank.
            end = cursor;
            while (!isBlankByte(*end)) ++end;
        }
        argv[argc++] = cursor;
        // An argument that ends at the terminator is the last; stepping past it would read beyond
        // the text.
        if (*end == 0) break;
        *end = 0;
        cursor = end + 1;
    }
    return argc;
}
