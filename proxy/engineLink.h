// Pagewick's link to its engine: a child program on pipes, or a remote engine over TCP.
#pragma once
#include <atomic>

#include "platform/childProcess.h"
#include "platform/descriptorIo.h"
#include "platform/joinableThread.h"

struct EngineLink {
    ChildProcess child;            // local link: the engine process and its pipes
    JoinableThread inputRelay;     // passes the interface's input on, during the engine phase
    JoinableThread outputRelay;    // passes the engine's output on, for the whole run
    int socket;                    // remote link, -1 when none
    int isRemote;
    std::atomic<int> newSeen;      // the input relay saw "new"
    std::atomic<int> running;      // the link is up; the relay threads end when it is cleared
    std::atomic<int> inputRelayEnded;
    std::atomic<int> outputRelayEnded;
    WakePipe stop;                 // raised to end the relay threads
    WakePipe relayEnded;           // raised by a relay thread when it ends
    WakePipe outputEnded;          // raised once when the output relay ends: the engine is gone
    const char* pathText;          // the engine path as given, for messages
};

void clearEngineLink(EngineLink* link);
// Starts the link; answers 0 on success, a negative code otherwise, with errno telling why a
// local engine could not be started.
int connectEngine(EngineLink* link, const char* pathText);
// Sends the text; nothing when the link is not running.
void sendToEngine(EngineLink* link, const char* text);
void sendBytesToEngine(EngineLink* link, const char* bytes, int length);
// The descriptor that carries the engine's output.
int engineOutputFd(const EngineLink* link);
// Stops the relay threads, closes the link and ends a local engine (3 s after its input closed).
void closeEngine(EngineLink* link);
