// The running program's own directory.
#include "platform/ownProgram.h"

#include <unistd.h>

#include <cstring>

const char* ownProgramDirectory() {
    static char directory[4096];
    // readlink writes no terminating zero, so one byte is held back for it; a failed call ends as
    // an empty text.
    ssize_t length = readlink("/proc/self/exe", directory, sizeof directory - 1);
    if (length <= 0) length = 0;
    directory[length] = 0;
    char* slash = std::strrchr(directory, '/');
    if (slash) slash[1] = 0;
    else directory[0] = 0;
    return directory;
}
