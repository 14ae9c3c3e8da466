// The tests' process harness: engine programs over pipes, command lines, and standard input
// replaced by a pipe. With the system harness beside it, the only test code that uses the
// POSIX headers.
#include "tests/support/processHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

// Starts engines and shell commands for the tests and can put a pipe in place of the test's own
// standard input. startEngine hands out an EngineProcess that owns the pid and two pipe ends;
// sendText and readUntil use them, and waitForExit reaps the process and closes both, so output
// must be read before it. runEngineOnce does the whole round. The input functions work on
// descriptor 0 of the test itself, and restoreInput has to end their use.
extern char** environ;

const std::vector<std::string> allBuilds = {
    "MP-x64-Active--Quillon", "SP-x64-Active--Quillon", "MP-x64-Passive-Quillon",
    "MP-x64-Inert---Quillon", "SP-x64-Passive-Quillon", "SP-x64-Inert---Quillon"};

// GoogleTest does not allow hyphens in the names of parameterised tests: MP-x64-Inert---Quillon
// becomes MPx64InertQuillon.
std::string buildTestName(const std::string& build) {
    std::string name;
    for (char c : build) {
        if (c != '-') name += c;
    }
    return name;
}

// Steps past three newlines and returns the rest. With fewer than three, the whole output comes
// back behind a mark, so a comparison fails and shows what was printed.
std::string afterBanner(const std::string& output) {
    size_t end = 0;
    for (int line = 0; line < 3 && end != std::string::npos; ++line) {
        end = output.find('\n', end);
        if (end != std::string::npos) ++end;
    }
    return end == std::string::npos ? "(no banner) " + output : output.substr(end);
}

namespace {

using Clock = std::chrono::steady_clock;

// Stops at 0, because poll takes a negative time as waiting without end.
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

std::vector<std::string> changedEnvironment(const std::vector<EnvironmentChange>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        bool replaced = false;
        for (const auto& change : changes) {
            // The equals sign is part of the comparison, so a change to HOME leaves a variable
            // such as HOMEPATH alone.
            if (text.compare(0, change.first.size() + 1, change.first + "=") == 0) replaced = true;
        }
        if (!replaced) result.push_back(text);
    }
    for (const auto& change : changes) {
        // A null value removes the variable: its old entry was dropped above and no new one is
        // added.
        if (change.second != nullptr) result.push_back(change.first + "=" + change.second);
    }
    return result;
}

}  // namespace

EngineProcess startEngine(const std::string& build, const std::vector<std::string>& args,
                          const std::vector<EnvironmentChange>& environment) {
    signal(SIGPIPE, SIG_IGN);  // an engine that ends early must not kill the test
    int toEngine[2], fromEngine[2];
    // Close-on-exec keeps the test's own pipe ends out of the engine. If it held a copy of the
    // writing end of its input, it would never see that input end.
    if (pipe2(toEngine, O_CLOEXEC) != 0 || pipe2(fromEngine, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry close-on-exec, so descriptors 0 and 1 stay open in the
    // engine.
    posix_spawn_file_actions_adddup2(&actions, toEngine[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromEngine[1], 1);

    std::string path = std::string(QUILLON_BIN_DIR) + "/" + build;
    std::vector<std::string> argStore{path};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into argStore, which must not change from here until the spawn.
    for (auto& arg : argStore) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = changedEnvironment(environment);
    std::vector<char*> envp;
    for (auto& entry : envStore) envp.push_back(entry.data());
    envp.push_back(nullptr);

    EngineProcess engine;
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, hence strerror(failed) below.
    int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    engine.pid = int(pid);
    posix_spawn_file_actions_destroy(&actions);
    close(toEngine[0]);
    // While the test held this end, reading would not report the end of output after the engine
    // had gone.
    close(fromEngine[1]);
    if (failed != 0) {
        close(toEngine[1]);
        close(fromEngine[0]);
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(failed));
    }
    engine.input = toEngine[1];
    engine.output = fromEngine[0];
    return engine;
}

void sendText(EngineProcess& engine, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t put = write(engine.input, text.data() + done, text.size() - done);
        if (put <= 0) return;  // the engine has gone; what it wrote tells the story
        done += size_t(put);
    }
}

void closeInput(EngineProcess& engine) {
    if (engine.input >= 0) close(engine.input);
    engine.input = -1;
}

// Returns all that was read, including text after the marker, which a later call will not see
// again. An empty marker reads to the end of output. On timeout the text so far is returned, so
// callers must check for the marker themselves.
std::string readUntil(EngineProcess& engine, const std::string& marker, int timeoutMs) {
    std::string text;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The whole text is searched each time, so a marker split between two reads is found.
    while (marker.empty() || text.find(marker) == std::string::npos) {
        pollfd wait{engine.output, POLLIN, 0};
        if (poll(&wait, 1, msLeft(deadline)) <= 0) break;
        char buffer[4096];
        ssize_t got = read(engine.output, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, size_t(got));
    }
    return text;
}

std::string readAll(EngineProcess& engine, int timeoutMs) { return readUntil(engine, "", timeoutMs); }

int waitForExit(EngineProcess& engine, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    for (;;) {
        pid_t done = waitpid(engine.pid, &status, WNOHANG);
        if (done == engine.pid) break;
        if (msLeft(deadline) == 0) {
            kill(engine.pid, SIGKILL);
            waitpid(engine.pid, &status, 0);
            // Marks the killed engine, so that it gives -1 below, as does one ended by a signal.
            status = -1;
            break;
        }
        usleep(2000);
    }
    closeInput(engine);
    if (engine.output >= 0) close(engine.output);
    engine.output = -1;
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

EngineRun runEngineOnce(const std::string& build, const std::vector<std::string>& args,
                        const std::string& input, const std::vector<EnvironmentChange>& environment) {
    EngineProcess engine = startEngine(build, args, environment);
    sendText(engine, input);
    // The end of input lets an engine that reads to the end finish, and readAll waits for that.
    closeInput(engine);
    EngineRun run;
    run.output = readAll(engine);
    run.exitCode = waitForExit(engine);
    return run;
}

CommandRun runCommand(const std::string& commandLine) {
    CommandRun run{"", -1};
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), got);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool redirectInputToPipe(InputPipe& input) {
    int ends[2];
    input.savedInput = dup(0);
    if (input.savedInput < 0 || pipe(ends) != 0) return false;
    if (dup2(ends[0], 0) != 0) return false;
    // Descriptor 0 is now the reading end, so this second copy is not needed.
    close(ends[0]);
    input.writer = ends[1];
    return true;
}

bool writeToPipe(InputPipe& input, const std::string& text) {
    // One write has to take the whole text; a text larger than the pipe's buffer blocks until
    // someone reads.
    return write(input.writer, text.data(), text.size()) == ssize_t(text.size());
}

void closePipeWriter(InputPipe& input) {
    if (input.writer >= 0) close(input.writer);
    input.writer = -1;
}

void restoreInput(InputPipe& input) {
    closePipeWriter(input);
    if (input.savedInput >= 0) {
        // Putting the saved input back also closes the pipe's reading end, which descriptor 0
        // held. With both fields at -1 afterwards, a second call does nothing.
        dup2(input.savedInput, 0);
        close(input.savedInput);
    }
    input.savedInput = -1;
}
