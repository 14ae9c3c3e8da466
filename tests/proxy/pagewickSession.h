// Test helper: a program (Pagewick) run on pipes, fed lines and watched for its output.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/childProcess.h"

namespace proxyTest {

struct Session {
    ChildProcess child{0, -1, -1, -1};
    std::string output;
    size_t seen = 0;  // output before this has been matched
    int status = -1;

    bool start(const std::vector<std::string>& arguments, const std::string& directory) {
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv;
        for (std::string& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        return startChildProcess(argv.data(), directory.c_str(), &child);
    }
    void send(const std::string& text) {
        ssize_t put = write(child.toChild, text.data(), text.size());
        (void)put;
    }
    // Reads what is there within timeoutMs; answers false at the end of the output.
    bool pump(int timeoutMs) {
        pollfd watched{child.fromChild, POLLIN, 0};
        if (poll(&watched, 1, timeoutMs) <= 0) return true;
        char chunk[4096];
        ssize_t got = read(child.fromChild, chunk, sizeof chunk);
        if (got <= 0) return false;
        output.append(chunk, size_t(got));
        return true;
    }
    // Waits for the text after what was matched before; answers whether it came.
    bool waitFor(const std::string& text, int timeoutMs = 20000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            size_t at = output.find(text, seen);
            if (at != std::string::npos) {
                seen = at + text.size();
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!pump(50)) {
                at = output.find(text, seen);
                if (at != std::string::npos) seen = at + text.size();
                return at != std::string::npos;
            }
        }
    }
    // The exit code once the program has ended within timeoutMs, else -1 (and it is killed).
    int waitExit(int timeoutMs = 10000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (status < 0) {
            int raw = 0;
            if (waitpid(child.pid, &raw, WNOHANG) == child.pid) {
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child.pid, SIGKILL);
                waitpid(child.pid, nullptr, 0);
                status = 2000;
                child.pid = 0;
                return -1;
            }
            pump(20);
        }
        while (pump(200)) {
        }
        child.pid = 0;
        return status;
    }
    ~Session() {
        if (child.pid > 0 && status < 0) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, nullptr, 0);
        }
        child.pid = 0;
        endChildProcess(&child, 0);
    }
};

}  // namespace proxyTest
