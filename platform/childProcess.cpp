// Child programs on pipes: fork and exec, no shell in between.
#include "platform/childProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

void closeIfOpen(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

bool startChildProcess(char* const* argv, const char* directory, ChildProcess* child) {
    *child = ChildProcess{0, -1, -1, -1};
    if (argv == nullptr || argv[0] == nullptr) return false;
    // A program path holding "/" names a file from our current directory; once the child has
    // changed into its own directory it would name another one, so it is made absolute first.
    char program[PATH_MAX + 2];
    const char* relative = argv[0];
    if (directory && directory[0] && std::strchr(relative, '/') && relative[0] != '/') {
        char current[PATH_MAX];
        if (getcwd(current, sizeof current) == nullptr) return false;
        if (std::snprintf(program, sizeof program, "%s/%s", current, relative) >= int(sizeof program)) {
            errno = ENAMETOOLONG;
            return false;
        }
    } else {
        std::snprintf(program, sizeof program, "%s", relative);
    }
    int input[2], output[2], failure[2];
    if (pipe2(input, O_CLOEXEC) != 0) return false;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]), close(input[1]);
        return false;
    }
    // Tells the parent that exec failed: closed by a successful exec, written otherwise.
    if (pipe2(failure, O_CLOEXEC) != 0) {
        close(input[0]), close(input[1]), close(output[0]), close(output[1]);
        return false;
    }
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGPIPE, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        int error = 0;
        if (dup2(input[0], 0) < 0 || dup2(output[1], 1) < 0 || dup2(output[1], 2) < 0) error = errno;
        if (!error && directory && directory[0] && chdir(directory) != 0) error = errno;
        if (!error) {
            execvp(program, argv);
            error = errno;
        }
        ssize_t ignored = write(failure[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    close(failure[1]);
    if (pid < 0) {
        close(input[1]), close(output[0]), close(failure[0]);
        return false;
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(failure[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(failure[0]);
    if (got > 0) {
        close(input[1]), close(output[0]);
        waitpid(pid, nullptr, 0);
        errno = error;
        return false;
    }
    child->pid = pid;
    child->toChild = input[1];
    child->fromChild = output[0];
    child->endedFd = int(syscall(SYS_pidfd_open, pid, 0));
    return true;
}

bool childHasEnded(const ChildProcess* child) {
    if (child->pid <= 0) return true;
    siginfo_t info{};
    if (waitid(P_PID, id_t(child->pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
    return info.si_pid != 0;
}

void describeChildEnd(const ChildProcess* child, char* text, int capacity) {
    text[0] = 0;
    if (child->pid <= 0 || capacity <= 0) return;
    siginfo_t info{};
    if (waitid(P_PID, id_t(child->pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) return;
    if (info.si_code == CLD_EXITED) {
        std::snprintf(text, size_t(capacity), "exit code %d", info.si_status);
    } else {
        std::snprintf(text, size_t(capacity), "signal %d (%s)", info.si_status, strsignal(info.si_status));
    }
}

void endChildProcess(ChildProcess* child, int waitMs) {
    closeIfOpen(child->toChild);
    closeIfOpen(child->fromChild);
    if (child->pid > 0) {
        bool ended = false;
        for (int waited = 0; !ended; waited += 10) {
            ended = waitpid(child->pid, nullptr, WNOHANG) != 0;
            if (ended || waited >= waitMs) break;
            timespec pause{0, 10 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        if (!ended) {
            kill(child->pid, SIGKILL);
            waitpid(child->pid, nullptr, 0);
        }
    }
    closeIfOpen(child->endedFd);
    *child = ChildProcess{0, -1, -1, -1};
}
