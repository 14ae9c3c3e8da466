// Writing to the interface (standard output): one write per call, so lines of the two
// writing threads never tear; and messages for the user on standard error.
#pragma once

void writeInterface(const char* text);
void writeInterfaceFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
void writeUserMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
