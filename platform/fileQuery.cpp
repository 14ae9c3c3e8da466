// Questions about files by name.
#include "platform/fileQuery.h"

#include <sys/stat.h>

bool isRegularFile(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}
