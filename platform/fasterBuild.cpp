// The hand-over from a baseline program to its x86-64-v3 twin.
#include "platform/fasterBuild.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/processorLevel.h"

namespace {

bool environmentSets(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != 0;
}

}  // namespace

void startFasterBuild(char** args) {
    if (environmentSets("QUILLON_BASELINE")) return;
    // The tests force the level both ways, so that the hand-over is tested on every host.
    if (!environmentSets("QUILLON_ASSUME_V3") && !processorRunsV3()) return;
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || size_t(length) + sizeof FasterBuildSuffix > sizeof path) return;
    std::memcpy(path + length, FasterBuildSuffix, sizeof FasterBuildSuffix);
    // A missing or unusable file leaves this program running; execv returns only then.
    if (access(path, X_OK) == 0) execv(path, args);
}
