// Byte-wise reads that another thread can interrupt, reads of what has arrived, whole writes,
// and waiting on several descriptors at once.
#pragma once
#include <cstddef>

// A wake-up pipe: once raised it stays readable, so every thread that waits on it sees it.
struct WakePipe {
    int readFd;
    int writeFd;
};
bool openWakePipe(WakePipe* wake);
void raiseWakePipe(const WakePipe* wake);
// Takes back one raise; call it only when the pipe is readable, or it waits for a raise.
void lowerWakePipe(const WakePipe* wake);
void closeWakePipe(WakePipe* wake);

// Reads one byte from fd unless stopFd or otherStopFd becomes readable first (either may be -1).
// Answers 1 for a byte, 0 for the end of input or a failed read, -1 when stopped.
int readByteUnlessStopped(int fd, int stopFd, char* byte, int otherStopFd = -1);

// Reads what has arrived, up to capacity bytes, waiting for the first one. Answers the count,
// or 0 for the end of input or a failed read.
size_t readSome(int fd, char* buffer, size_t capacity);

// Writes all bytes (a peer that went away is a failure, not a signal). Answers success.
bool writeAll(int fd, const char* data, size_t length);

// Waits until one of fds (entries of -1 are skipped) is readable or hung up, or timeoutMs has
// passed (-1: no limit). Answers the index of the first such descriptor, or -1.
int waitReadable(const int* fds, int count, int timeoutMs);
