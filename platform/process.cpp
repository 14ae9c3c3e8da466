// The process: command line, environment, own directory and end.
#include "platform/process.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Bytes that the engine's own split treats as separators: every byte that reads as at most 32
// when taken as a signed 8-bit number.
bool isSeparatorByte(char c) { return static_cast<signed char>(c) <= 32; }

}  // namespace

void commandLineText(int argc, char** argv, char* buffer, size_t capacity) {
    size_t used = 0;
    auto put = [&](char c) {
        if (used + 1 < capacity) buffer[used++] = c;
    };
    for (int i = 0; i < argc; ++i) {
        if (i > 0) put(' ');
        const char* argument = argv[i];
        bool needsQuotes = argument[0] == 0 || argument[0] == '"' || argument[0] == '\'';
        for (const char* c = argument; *c && !needsQuotes; ++c) needsQuotes = isSeparatorByte(*c);
        // The split ends a quoted argument at the same quote, so pick the one it does not hold.
        char quote = std::strchr(argument, '"') ? '\'' : '"';
        if (needsQuotes) put(quote);
        for (const char* c = argument; *c; ++c) put(*c);
        if (needsQuotes) put(quote);
    }
    if (capacity > 0) buffer[used] = 0;
}

bool environmentValue(const char* name, char* buffer, size_t capacity) {
    const char* value = std::getenv(name);
    if (value == nullptr) return false;
    size_t length = std::strlen(value);
    if (length + 1 > capacity) return false;
    std::memcpy(buffer, value, length + 1);
    return true;
}

int onlineProcessorCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? int(count) : 1;
}

const char* executableDirectory() {
    static char directory[4096];
    ssize_t length = readlink("/proc/self/exe", directory, sizeof directory - 1);
    if (length <= 0) {
        std::strcpy(directory, "./");
        return directory;
    }
    directory[length] = 0;
    char* slash = std::strrchr(directory, '/');
    if (slash) slash[1] = 0;
    return directory;
}

void exitProcess(int code) { _exit(code); }
