// The debugger output channel, a file named by QUILLON_DEBUG_OUTPUT.
#include "platform/debugChannel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

int channel() {
    // Runs once, at the first call, even with several threads. Later changes to the variable have
    // no effect, and a failed open leaves the channel off for the life of the process.
    static const int fd = [] {
        const char* path = std::getenv("QUILLON_DEBUG_OUTPUT");
        if (path == nullptr || path[0] == 0) return -1;
        return open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }();
    return fd;
}

}  // namespace

void debugOutput(const char* text) {
    int fd = channel();
    if (fd < 0) return;
    ssize_t ignored = write(fd, text, std::strlen(text));
    (void)ignored;
}
