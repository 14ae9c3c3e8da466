// The hand-over from a baseline program to its x86-64-v3 twin.
#include "platform/fasterBuild.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/processorLevel.h"

void startFasterBuild(char** args) {
    const char* forced = std::getenv("QUILLON_BASELINE");
    if ((forced != nullptr && forced[0] != 0) || !processorRunsV3()) return;
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || size_t(length) + sizeof FasterBuildSuffix > sizeof path) return;
    std::memcpy(path + length, FasterBuildSuffix, sizeof FasterBuildSuffix);
    // A missing or unusable file leaves this program running; execv returns only then.
    if (access(path, X_OK) == 0) execv(path, args);
}
