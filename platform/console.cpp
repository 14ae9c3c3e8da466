// Standard input and output on descriptors 0 and 1, read and written without buffering.
#include "platform/console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

bool stdinIsConsole() { return isatty(0) == 1; }

bool stderrIsConsole() { return isatty(2) == 1; }

int readInput(char* buffer, int capacity) {
    for (;;) {
        ssize_t got = read(0, buffer, size_t(capacity));
        if (got >= 0) return int(got);
        if (errno != EINTR) return -1;
    }
}

void prepareConsole() {
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

bool writeOutput(const char* text, int length) {
    while (length > 0) {
        ssize_t put = write(1, text, size_t(length));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text += put;
        length -= int(put);
    }
    return true;
}

bool waitForInput(uint32_t timeoutMs) {
    pollfd input{0, POLLIN, 0};
    int ready = poll(&input, 1, int(timeoutMs));
    return ready > 0 || (ready < 0 && errno != EINTR);
}

int inputWaiting() {
    pollfd input{0, POLLIN, 0};
    int ready = poll(&input, 1, 0);
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (ready == 0) return 0;
    if (input.revents & (POLLERR | POLLNVAL)) return -1;
    if (isatty(0)) {
        // A terminal in line mode reports readable only once a whole line is there.
        if (input.revents & POLLIN) return 1;
        return -1;
    }
    int bytes = 0;
    if (ioctl(0, FIONREAD, &bytes) < 0) return -1;
    if (bytes > 0) return bytes;
    // Readable with nothing to read: the writer has gone, as a broken pipe would be.
    return -1;
}
