// Test helper: a program (Pagewick) run on pipes, fed lines and watched for its output.
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "platform/childProcess.h"
#include "tests/support/systemHarness.h"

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
        writeOnce(child.toChild, text);
    }
    // Reads what is there within timeoutMs; answers false at the end of the output.
    bool pump(int timeoutMs) {
        return readAvailable(child.fromChild, timeoutMs, &output) >= 0;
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
    // Waits for a text that another writer's output may overtake, leaving the matched point
    // where it was: Pagewick's hand-over message and the engine's first move race each other.
    bool waitForAside(const std::string& text, int timeoutMs = 20000) {
        size_t before = seen;
        bool found = waitFor(text, timeoutMs);
        seen = before;
        return found;
    }
    // The exit code once the program has ended within timeoutMs, else -1 (and it is killed).
    int waitExit(int timeoutMs = 10000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (status < 0) {
            status = exitIfEnded(child.pid);
            if (status >= 0) break;
            if (std::chrono::steady_clock::now() > deadline) {
                killProcess(child.pid);
                waitForProcess(child.pid);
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
            killProcess(child.pid);
            waitForProcess(child.pid);
        }
        child.pid = 0;
        endChildProcess(&child, 0);
    }
};

}  // namespace proxyTest
