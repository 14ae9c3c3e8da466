// Writing to the interface.
#include "proxy/interfaceOutput.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/descriptorIo.h"

void writeInterface(const char* text) { writeAll(1, text, std::strlen(text)); }

void writeInterfaceFormat(const char* format, ...) {
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    writeAll(1, text, size_t(length) < sizeof text ? size_t(length) : sizeof text - 1);
}
