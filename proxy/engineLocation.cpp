// Reading the engine path text.
#include "proxy/engineLocation.h"

#include <strings.h>

#include <cstring>

#include "platform/fileQuery.h"

namespace {

// The terminating zero counts as blank too, so a loop that skips blanks has to test for it first.
bool isBlankByte(char c) { return static_cast<signed char>(c) <= 32; }

// Tries the first nameLength bytes as a file name and writes to found only when such a file
// exists, so failed tries leave it empty.
bool tryProgram(const char* copy, size_t nameLength, size_t restStart, EngineProgram* found) {
    char name[EnginePathCapacity];
    std::memcpy(name, copy, nameLength);
    name[nameLength] = 0;
    if (!isRegularFile(name)) return false;
    std::strcpy(found->program, name);
    const char* rest = copy + restStart;
    // A closing quote is left here when the name ended at ".exe" rather than at a space.
    if (*rest == '"') ++rest;
    std::strcpy(found->arguments, rest);
    return true;
}

}  // namespace

void locateEngine(const char* pathText, EngineProgram* found) {
    found->program[0] = found->arguments[0] = found->directory[0] = 0;
    while (*pathText == ' ' || *pathText == '"') ++pathText;
    char copy[EnginePathCapacity];
    size_t length = 0;
    while (length < EnginePathCapacity - 1 && pathText[length]) {
        copy[length] = pathText[length];
        ++length;
    }
    while (length > 0 && copy[length - 1] != 0 && isBlankByte(copy[length - 1])) --length;
    copy[length] = 0;

    bool located = false;
    // The shortest prefix that names a file wins. With "my engine.exe" -x, the opening quote is
    // already gone; "my" fails, then the space at 14 follows a quote, so the first 13 bytes are
    // tried and the arguments start at 15.
    for (size_t i = 0; i < length && !located; ++i) {
        if (copy[i] != ' ') continue;
        located = tryProgram(copy, i, i + 1, found) || (i > 0 && copy[i - 1] == '"' && tryProgram(copy, i - 1, i + 1, found));
    }
    for (size_t i = 0; i + 4 <= length && !located; ++i) {
        if (strncasecmp(copy + i, ".exe", 4) == 0) located = tryProgram(copy, i + 4, i + 4, found);
    }
    // Last, the whole text is taken as a name without arguments.
    if (!located) located = tryProgram(copy, length, length, found);
    if (!located) return;
    const char* slash = std::strrchr(found->program, '/');
    if (slash == nullptr) return;
    size_t directoryLength = size_t(slash - found->program);
    if (directoryLength == 0) directoryLength = 1;  // a program in "/" itself
    std::memcpy(found->directory, found->program, directoryLength);
    found->directory[directoryLength] = 0;
}

bool isRemotePath(const char* pathText) { return strncasecmp(pathText, "remote:", 7) == 0; }

bool parseRemoteAddress(const char* pathText, char* host, int hostCapacity, int* port) {
    const char* p = pathText + 7;
    while (*p && isBlankByte(*p)) ++p;
    char word[EnginePathCapacity];
    int length = 0;
    while (p[length] && !isBlankByte(p[length]) && length < EnginePathCapacity - 1) {
        word[length] = p[length];
        ++length;
    }
    word[length] = 0;
    const char* address = word;
    if (const char* scheme = std::strstr(address, "://")) address = scheme + 3;
    *port = 514;
    const char* colon = std::strchr(address, ':');
    size_t hostLength = colon ? size_t(colon - address) : std::strlen(address);
    if (colon) {
        int value = 0;
        // Stopping above 65535 keeps the value from overflowing: 99999999 ends as 99999, which
        // connectTcp refuses.
        for (const char* digit = colon + 1; *digit >= '0' && *digit <= '9' && value <= 65535; ++digit)
            value = value * 10 + (*digit - '0');
        *port = value;
    }
    // The host must be shorter than the buffer to leave room for its terminating zero.
    if (hostLength == 0 || hostLength >= size_t(hostCapacity)) return false;
    std::memcpy(host, address, hostLength);
    host[hostLength] = 0;
    return true;
}
