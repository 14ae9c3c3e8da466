// The tests' direct system calls beside the process harness. With the process harness the only
// test code that uses the POSIX headers.
#include "tests/support/systemHarness.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Wraps one POSIX call per function, except for the two reading helpers, so that tests can pass
// plain strings and ints. Failures come back as a bool or a number, but the signalling and plain
// waiting calls report nothing.
bool setFileMode(const std::string& path, unsigned mode) { return chmod(path.c_str(), mode_t(mode)) == 0; }

bool makeFifo(const std::string& path, unsigned mode) { return mkfifo(path.c_str(), mode_t(mode)) == 0; }

bool giveFileTo(const std::string& path, int user, int group) {
    return chown(path.c_str(), uid_t(user), gid_t(group)) == 0;
}

bool runningAsRoot() { return geteuid() == 0; }

int ownProcessId() { return int(getpid()); }

bool processExists(int pid) { return kill(pid_t(pid), 0) == 0; }

void killProcess(int pid) { kill(pid_t(pid), SIGKILL); }

void terminateProcess(int pid) { kill(pid_t(pid), SIGTERM); }

void waitForProcess(int pid) { waitpid(pid_t(pid), nullptr, 0); }

int exitIfEnded(int pid) {
    int raw = 0;
    // With WNOHANG, waitpid answers 0 while the child runs and -1 for a process that is not an
    // uncollected child, so both cases answer -1 here.
    if (waitpid(pid_t(pid), &raw, WNOHANG) != pid) return -1;
    // Exit codes end at 255, so the offset keeps signals apart from them: SIGKILL, signal 9, gives
    // 1009.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
}

bool openPipe(RawPipe& ends) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    ends.reader = fds[0];
    ends.writer = fds[1];
    return true;
}

void closeDescriptor(int fd) {
    if (fd >= 0) close(fd);
}

long writeOnce(int fd, const std::string& text) { return long(write(fd, text.data(), text.size())); }

std::string readToEnd(int fd) {
    std::string text;
    char byte;
    while (read(fd, &byte, 1) == 1) text += byte;
    return text;
}

int readAvailable(int fd, int timeoutMs, std::string* output) {
    pollfd watched{fd, POLLIN, 0};
    // A closed writing end also wakes poll; the read below then gets 0 bytes and answers -1.
    if (poll(&watched, 1, timeoutMs) <= 0) return 0;
    char chunk[4096];
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) return -1;
    output->append(chunk, size_t(got));
    return 1;
}
