// Writing to the interface and to the user.
#include "proxy/interfaceOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/descriptorIo.h"

void writeInterface(const char* text) { writeAll(1, text, std::strlen(text)); }

namespace {

// Both formatted writers come through here, since a variable argument list can only be passed on
// as a va_list.
void writeFormat(int fd, const char* format, va_list arguments) {
    char text[2048];
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    if (length < 0) return;
    // vsnprintf answers the length the whole text would have had, so a longer text is cut to the
    // 2047 characters that text really holds.
    writeAll(fd, text, size_t(length) < sizeof text ? size_t(length) : sizeof text - 1);
}

}  // namespace

void writeInterfaceFormat(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeFormat(1, format, arguments);
    va_end(arguments);
}

void writeUserMessage(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    writeFormat(2, format, arguments);
    va_end(arguments);
}
