// Starting, using and closing the engine link.
#include "proxy/engineLink.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/commandSplit.h"
#include "platform/tcpLink.h"
#include "proxy/engineLocation.h"

namespace {

constexpr int EngineEndWaitMs = 3000;
constexpr int MaxEngineArguments = 64;

// When locateEngine finds a file, its name becomes argv[0] whole, spaces included, and only the
// text after it is split. Otherwise the whole text is split and its first word names the program.
// The static buffers are shared by all calls, so two calls must not overlap.
int connectLocal(EngineLink* link, const char* pathText) {
    static EngineProgram found;
    locateEngine(pathText, &found);
    char* argv[MaxEngineArguments + 1];
    // Two bytes more than a path, for the "./" put before a bare name.
    static char program[EnginePathCapacity + 2];
    static char split[EnginePathCapacity];
    if (found.program[0]) {
        // A file found in the current directory is run from there, not looked up along PATH.
        std::snprintf(program, sizeof program, "%s%s", std::strchr(found.program, '/') ? "" : "./", found.program);
        std::strcpy(split, found.arguments);
        argv[0] = program;
        // Slot 0 already holds the program, so the split gets one slot fewer than in the other
        // branch.
        splitArguments(split, argv + 1, MaxEngineArguments);
    } else {
        std::snprintf(split, sizeof split, "%s", pathText);
        if (splitArguments(split, argv, MaxEngineArguments + 1) == 0) return -1;
    }
    if (!startChildProcess(argv, found.directory, &link->child)) return -1;
    return 0;
}

// Answers -2 when the address cannot be read and -3 when no connection comes about; connectEngine
// passes both on.
int connectRemote(EngineLink* link, const char* pathText) {
    char host[256];
    int port = 0;
    if (!parseRemoteAddress(pathText, host, sizeof host, &port)) return -2;
    int fd = connectTcp(host, port);
    if (fd < 0) return -3;
    link->socket = fd;
    link->isRemote = 1;
    return 0;
}

}  // namespace

// Only overwrites the fields and closes nothing, so descriptors still open must be closed first.
// They become -1 because 0 is a valid descriptor.
void clearEngineLink(EngineLink* link) {
    link->child = ChildProcess{0, -1, -1, -1};
    link->inputRelay = JoinableThread{0};
    link->outputRelay = JoinableThread{0};
    link->socket = -1;
    link->isRemote = 0;
    link->newSeen.store(0, std::memory_order_relaxed);
    link->running.store(0, std::memory_order_relaxed);
    link->inputRelayEnded.store(0, std::memory_order_relaxed);
    link->outputRelayEnded.store(0, std::memory_order_relaxed);
    link->stop = WakePipe{-1, -1};
    link->relayEnded = WakePipe{-1, -1};
    link->outputEnded = WakePipe{-1, -1};
    link->pathText = "";
}

int connectEngine(EngineLink* link, const char* pathText) {
    clearEngineLink(link);
    // This code stands when one of the three wake pipes cannot be opened; then no connection is
    // tried.
    int result = -4;
    if (openWakePipe(&link->stop) && openWakePipe(&link->relayEnded) && openWakePipe(&link->outputEnded))
        result = isRemotePath(pathText) ? connectRemote(link, pathText) : connectLocal(link, pathText);
    if (result != 0) {
        // The closing calls below may change errno, which the caller needs to explain the failure.
        int error = errno;
        closeWakePipe(&link->stop);
        closeWakePipe(&link->relayEnded);
        closeWakePipe(&link->outputEnded);
        clearEngineLink(link);
        errno = error;
        return result;
    }
    // Only the pointer is kept, so the caller's text must live as long as the link.
    link->pathText = pathText;
    link->running.store(1, std::memory_order_relaxed);
    return 0;
}

// Text sent before connectEngine has succeeded or after closeEngine has begun is dropped silently.
void sendBytesToEngine(EngineLink* link, const char* bytes, int length) {
    if (!link->running.load(std::memory_order_relaxed)) return;
    writeAll(link->isRemote ? link->socket : link->child.toChild, bytes, size_t(length));
}

void sendToEngine(EngineLink* link, const char* text) { sendBytesToEngine(link, text, int(std::strlen(text))); }

// A remote link reads and writes one socket, while a local engine has a separate pipe for each
// direction.
int engineOutputFd(const EngineLink* link) { return link->isRemote ? link->socket : link->child.fromChild; }

// The relay threads are told to stop and joined before any descriptor is closed; otherwise a relay
// could still use a number that the system has already given to another file.
void closeEngine(EngineLink* link) {
    link->running.store(0, std::memory_order_relaxed);
    raiseWakePipe(&link->stop);
    joinThread(&link->inputRelay);
    joinThread(&link->outputRelay);
    closeTcpLink(link->socket);
    link->socket = -1;
    if (link->child.pid > 0) endChildProcess(&link->child, EngineEndWaitMs);
    closeWakePipe(&link->stop);
    closeWakePipe(&link->relayEnded);
    closeWakePipe(&link->outputEnded);
    clearEngineLink(link);
}
