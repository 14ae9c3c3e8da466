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

// Writing -1 back makes a second close harmless: without it, a later call could close an unrelated
// descriptor that had since been given the same number.
void closeIfOpen(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Sets errno last because the close calls on the failure paths may have overwritten it; callers
// therefore pass in a saved copy of the reason.
bool failedStart(int* startError, int error) {
    if (startError) *startError = error;
    errno = error;
    return false;
}

}  // namespace

bool startChildProcess(char* const* argv, const char* directory, ChildProcess* child, int* startError) {
    *child = ChildProcess{0, -1, -1, -1};
    if (startError) *startError = 0;
    if (argv == nullptr || argv[0] == nullptr) return failedStart(startError, EINVAL);
    // A program path holding "/" names a file from our current directory; once the child has
    // changed into its own directory it would name another one, so it is made absolute first.
    char program[PATH_MAX + 2];
    const char* relative = argv[0];
    // With directory "/tmp" and a current directory of "/home/u", "tools/x" becomes
    // "/home/u/tools/x". A bare name is left alone so that execvp still searches PATH for it.
    if (directory && directory[0] && std::strchr(relative, '/') && relative[0] != '/') {
        char current[PATH_MAX];
        if (getcwd(current, sizeof current) == nullptr) return failedStart(startError, errno);
        if (std::snprintf(program, sizeof program, "%s/%s", current, relative) >= int(sizeof program))
            return failedStart(startError, ENAMETOOLONG);
    } else {
        std::snprintf(program, sizeof program, "%s", relative);
    }
    int input[2], output[2], failure[2];
    // Close-on-exec keeps these ends out of the started program. A leaked copy of the child's own
    // input write end, for one, would keep it from ever seeing the end of its input.
    if (pipe2(input, O_CLOEXEC) != 0) return failedStart(startError, errno);
    if (pipe2(output, O_CLOEXEC) != 0) {
        int error = errno;
        close(input[0]), close(input[1]);
        return failedStart(startError, error);
    }
    // Tells the parent that exec failed: closed by a successful exec, written otherwise.
    if (pipe2(failure, O_CLOEXEC) != 0) {
        int error = errno;
        close(input[0]), close(input[1]), close(output[0]), close(output[1]);
        return failedStart(startError, error);
    }
    pid_t pid = fork();
    if (pid == 0) {
        // An ignored signal stays ignored across exec, so the defaults have to be restored here,
        // in the child and before execvp.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        int error = 0;
        // The copies made by dup2 do not carry close-on-exec, so descriptors 0, 1 and 2 survive
        // the exec while the originals vanish.
        if (dup2(input[0], 0) < 0 || dup2(output[1], 1) < 0 || dup2(output[1], 2) < 0) error = errno;
        if (!error && directory && directory[0] && chdir(directory) != 0) error = errno;
        if (!error) {
            execvp(program, argv);
            error = errno;
        }
        // Reached only when a step above failed: the error number travels to the parent, which is
        // waiting in its read of the failure pipe.
        ssize_t ignored = write(failure[1], &error, sizeof error);
        (void)ignored;
        // Leaves without running exit handlers or flushing stdio buffers, both of which are copies
        // of the parent's.
        _exit(127);
    }
    // Saved at once, since the closes below may change errno.
    int forkError = errno;
    close(input[0]);
    close(output[1]);
    // The parent's copy must be closed before the read below; while it stayed open, a successful
    // exec would never show up as end of file.
    close(failure[1]);
    if (pid < 0) {
        close(input[1]), close(output[0]), close(failure[0]);
        return failedStart(startError, forkError);
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(failure[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(failure[0]);
    // End of file (0) means exec succeeded and closed the pipe; bytes are the child's errno. The
    // failed child is collected here so that no zombie remains.
    if (got > 0) {
        close(input[1]), close(output[0]);
        waitpid(pid, nullptr, 0);
        return failedStart(startError, error);
    }
    child->pid = pid;
    child->toChild = input[1];
    child->fromChild = output[0];
    // When the kernel refuses, this is -1 and the start still counts as a success; childHasEnded
    // does not depend on it.
    child->endedFd = int(syscall(SYS_pidfd_open, pid, 0));
    return true;
}

void closeChildInput(ChildProcess* child) { closeIfOpen(child->toChild); }

bool childHasEnded(const ChildProcess* child) {
    if (child->pid <= 0) return true;
    siginfo_t info{};
    // WNOWAIT leaves the status in place for endChildProcess. With WNOHANG, a child still running
    // gives success with si_pid at 0, which is why info starts zeroed.
    if (waitid(P_PID, id_t(child->pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
    return info.si_pid != 0;
}

void describeChildEnd(const ChildProcess* child, char* text, int capacity) {
    text[0] = 0;
    if (child->pid <= 0 || capacity <= 0) return;
    siginfo_t info{};
    if (waitid(P_PID, id_t(child->pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) return;
    // si_status holds an exit code or a signal number, depending on si_code.
    if (info.si_code == CLD_EXITED) {
        std::snprintf(text, size_t(capacity), "exit code %d", info.si_status);
    } else {
        std::snprintf(text, size_t(capacity), "signal %d (%s)", info.si_status, strsignal(info.si_status));
    }
}

int endChildProcess(ChildProcess* child, int waitMs) {
    // Both pipes close before the wait: a child reading its input sees the end, and one blocked on
    // a full output pipe gets a write failure instead of holding up an unlimited wait.
    closeIfOpen(child->toChild);
    closeIfOpen(child->fromChild);
    int status = 0;
    bool collected = false;
    if (child->pid > 0) {
        if (waitMs < 0) {
            pid_t got;
            do {
                got = waitpid(child->pid, &status, 0);
            } while (got < 0 && errno == EINTR);
            collected = got == child->pid;
        } else {
            bool ended = false;
            // Checks first, then sleeps in steps of 10 ms. A waitMs of 25 checks at 0, 10, 20 and
            // 30 before the kill; a waitMs of 0 checks once.
            for (int waited = 0; !ended; waited += 10) {
                pid_t got = waitpid(child->pid, &status, WNOHANG);
                // An error (-1) ends the loop too, so no signal goes to a pid that cannot be
                // waited for.
                ended = got != 0;
                collected = got == child->pid;
                if (ended || waited >= waitMs) break;
                timespec pause{0, 10 * 1000 * 1000};
                nanosleep(&pause, nullptr);
            }
            if (!ended) {
                kill(child->pid, SIGKILL);
                collected = waitpid(child->pid, &status, 0) == child->pid;
            }
        }
    }
    closeIfOpen(child->endedFd);
    *child = ChildProcess{0, -1, -1, -1};
    if (!collected) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by SIGKILL, signal 9, gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}
