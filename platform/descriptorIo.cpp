// Byte-wise interruptible reads, reads of what has arrived, whole writes, waiting on several
// descriptors.
#include "platform/descriptorIo.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

bool openWakePipe(WakePipe* wake) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *wake = WakePipe{-1, -1};
        return false;
    }
    *wake = WakePipe{fds[0], fds[1]};
    return true;
}

// The byte stays in the pipe until lowerWakePipe takes it, so a raise made before anyone waits is
// not lost. Each raise adds one byte and needs its own lowering.
void raiseWakePipe(const WakePipe* wake) {
    if (wake->writeFd < 0) return;
    char byte = 1;
    ssize_t ignored = write(wake->writeFd, &byte, 1);
    (void)ignored;
}

void lowerWakePipe(const WakePipe* wake) {
    char byte;
    ssize_t ignored = read(wake->readFd, &byte, 1);
    (void)ignored;
}

void closeWakePipe(WakePipe* wake) {
    if (wake->readFd >= 0) close(wake->readFd);
    if (wake->writeFd >= 0) close(wake->writeFd);
    *wake = WakePipe{-1, -1};
}

int readByteUnlessStopped(int fd, int stopFd, char* byte, int otherStopFd) {
    for (;;) {
        // poll skips negative descriptors.
        pollfd watched[3] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}, {otherStopFd, POLLIN, 0}};
        int ready = poll(watched, 3, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        // The stop descriptors are tested before fd, so a stop wins even when a byte is ready;
        // that byte stays unread for a later call.
        if (watched[1].revents || watched[2].revents) return -1;
        if (watched[0].revents == 0) continue;
        // One byte per read leaves nothing in a private buffer, so what follows is still there for
        // the next reader of fd.
        ssize_t got = read(fd, byte, 1);
        if (got == 1) return 1;
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return 0;
    }
}

size_t readSome(int fd, char* buffer, size_t capacity) {
    for (;;) {
        // A short count is normal: with capacity 4096 and 10 bytes waiting, the answer is 10. A
        // capacity of 0 would look like the end of input.
        ssize_t got = read(fd, buffer, capacity);
        if (got > 0) return size_t(got);
        if (got < 0 && errno == EINTR) continue;
        return 0;
    }
}

bool writeAll(int fd, const char* data, size_t length) {
    struct stat info;
    // MSG_NOSIGNAL works only with send, and send only with sockets, so the kind is looked up
    // first. On a pipe, write can still raise SIGPIPE unless the process ignores it.
    bool isSocket = fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
    while (length > 0) {
        ssize_t put = isSocket ? send(fd, data, length, MSG_NOSIGNAL) : write(fd, data, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        length -= size_t(put);
    }
    return true;
}

// Skipped entries shift positions, so index maps back: for {-1, 5, 7} with 7 readable, slot 1
// answers 2. At most eight open descriptors are watched, and the lowest ready one wins. An
// interrupted poll restarts with the full timeout.
int waitReadable(const int* fds, int count, int timeoutMs) {
    pollfd watched[8];
    int used = 0;
    int index[8];
    for (int i = 0; i < count && used < 8; ++i) {
        if (fds[i] < 0) continue;
        watched[used] = pollfd{fds[i], POLLIN, 0};
        index[used++] = i;
    }
    int ready;
    do {
        ready = poll(watched, nfds_t(used), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return -1;
    for (int i = 0; i < used; ++i) {
        if (watched[i].revents) return index[i];
    }
    return -1;
}
