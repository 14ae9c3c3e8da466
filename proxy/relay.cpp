// The relay threads and the two phases.
#include "proxy/relay.h"

#include <cstring>

#include "platform/debugChannel.h"
#include "proxy/bookPhase.h"
#include "proxy/interfaceOutput.h"
#include "proxy/lineReader.h"

namespace {

// The engine phase looks at its flags at least this often, even if no descriptor wakes it.
constexpr int EngineEndPollMs = 100;
// How long an ended engine's last output may take to come through before we report its end.
constexpr int EngineLastWordsMs = 1000;

void debugLine(const char* prefix, const char* line) {
    // The extra 8 bytes leave room for the four-character prefixes used here; snprintf cuts
    // anything longer.
    char text[8 + LineCollectorCapacity];
    std::snprintf(text, sizeof text, "%s%s", prefix, line);
    debugOutput(text);
}

// The flag is set before the pipe is raised, because engineTakesOver wakes on the pipe and then
// looks at the flags. The other way round it could look too early and have to wait for the next
// poll.
void finishRelay(EngineLink* link, std::atomic<int>* ended) {
    ended->store(1, std::memory_order_relaxed);
    raiseWakePipe(&link->relayEnded);
}

void outputRelay(void* argument) {
    EngineLink* link = static_cast<EngineLink*>(argument);
    LineCollector collector{};
    int fd = engineOutputFd(link);
    while (link->running.load(std::memory_order_relaxed)) {
        char byte;
        // The stop pipe is watched along with the engine's output, so a silent engine cannot hold
        // this thread at shutdown.
        if (readByteUnlessStopped(fd, link->stop.readFd, &byte) != 1) break;
        if (collectByte(&collector, byte)) {
            debugLine("->: ", collector.text);
            writeInterface(collector.text);
        }
    }
    // A last line without its line feed is passed on too.
    if (collector.length > 0 && collector.text[collector.length - 1] != '\n' && collector.length < LineCollectorCapacity - 1)
        writeInterface(collector.text);
    finishRelay(link, &link->outputRelayEnded);
    // Raised last, after the final text was written, so that reportEngineEnd can wait on it and
    // print its message below the engine's own last lines.
    raiseWakePipe(&link->outputEnded);
}

// Input is taken and forwarded a byte at a time while a copy is collected for recognising
// commands. The thread thus stops right at the end of a "new" or "quit" line, and what follows
// "new" is left for the book phase, which reads the same descriptor.
void inputRelay(void* argument) {
    EngineLink* link = static_cast<EngineLink*>(argument);
    LineCollector collector{};
    while (link->running.load(std::memory_order_relaxed)) {
        char byte;
        if (readByteUnlessStopped(0, link->stop.readFd, &byte) != 1) break;
        // The run may have been stopped while the read was waiting; a byte that arrives after that
        // is dropped.
        if (!link->running.load(std::memory_order_relaxed)) break;
        if (!writeAll(link->isRemote ? link->socket : link->child.toChild, &byte, 1)) break;
        if (!collectByte(&collector, byte)) continue;
        debugLine("<-: ", collector.text);
        if (collector.continued) continue;
        if (lineBeginsWith(collector.text, "new")) {
            // Set before the thread finishes, so that engineTakesOver can tell "new" from the
            // other reasons for ending once it has joined the thread.
            link->newSeen.store(1, std::memory_order_relaxed);
            break;
        }
        if (lineBeginsWith(collector.text, "quit")) break;
    }
    finishRelay(link, &link->inputRelayEnded);
}

// Tells the interface and the user that the engine has gone, once its last lines are through.
void reportEngineEnd(EngineLink* link) {
    int gone[1] = {link->outputEnded.readFd};
    // The wait is bounded, so an output that never closes delays the report by a second at most.
    waitReadable(gone, 1, EngineLastWordsMs);
    char how[96] = "closed the connection";
    if (!link->isRemote) {
        int ended[1] = {link->child.endedFd};
        // A local engine can close its output shortly before it exits, so its end gets a wait of
        // its own before the status is described. Together the two waits last up to two seconds.
        waitReadable(ended, 1, EngineLastWordsMs);
        char status[80];
        describeChildEnd(&link->child, status, sizeof status);
        std::snprintf(how, sizeof how, "ended (%s)", status[0] ? status : "its output closed");
    }
    writeInterfaceFormat("Error (engine ended): %s %s\n", link->pathText, how);
    writeUserMessage("Pagewick: the engine %s %s while the game was in the book; Pagewick ends.\n", link->pathText, how);
}

// Gives sendToEngine the callback shape that BookPhasePorts takes; the context is the link that
// runRelay puts there.
void toEngine(void* context, const char* text) {
    sendToEngine(static_cast<EngineLink*>(context), text);
}

void toInterface(void*, const char* text) { writeInterface(text); }

}  // namespace

// The thread keeps using the link, so the link must outlive it.
int startOutputRelay(EngineLink* link) {
    return startJoinableThread(outputRelay, link, &link->outputRelay) ? 0 : -1;
}

EnginePhaseEnd engineTakesOver(EngineLink* link) {
    // An earlier engine phase leaves both flags set. They are cleared before the thread starts;
    // clearing them afterwards could wipe out what the new thread has already reported.
    link->newSeen.store(0, std::memory_order_relaxed);
    link->inputRelayEnded.store(0, std::memory_order_relaxed);
    if (!startJoinableThread(inputRelay, link, &link->inputRelay)) return EnginePhaseEnd::End;
    for (;;) {
        int watched[2] = {link->relayEnded.readFd, link->child.endedFd};
        // Index 0 is the relay pipe. It is lowered before the flags are read: left raised it would
        // end every later wait at once, and a raise that comes after the lowering still wakes the
        // next round.
        if (waitReadable(watched, 2, EngineEndPollMs) == 0) lowerWakePipe(&link->relayEnded);
        // The engine's end is tested before the input relay's, so when both have happened the
        // phase answers End, even after a "new".
        if (link->outputRelayEnded.load(std::memory_order_relaxed)) return EnginePhaseEnd::End;
        if (!link->isRemote && childHasEnded(&link->child)) return EnginePhaseEnd::End;
        if (link->inputRelayEnded.load(std::memory_order_relaxed)) break;
    }
    joinThread(&link->inputRelay);
    sendToEngine(link, "new\n");
    return link->newSeen.load(std::memory_order_relaxed) ? EnginePhaseEnd::Continue : EnginePhaseEnd::End;
}

void runRelay(EngineLink* link, ProxyBook* book, std::FILE* log, ProxyGame* game) {
    BookPhasePorts ports{toEngine, toInterface, link, book, log};
    // One line buffer serves all reads and is released once, after the loop.
    InterfaceLine line{nullptr, 0, 0};
    for (;;) {
        // The engine's end wakes the book phase at once: the interface may be waiting for us.
        long length = readInterfaceLine(0, link->outputEnded.readFd, link->child.endedFd, &line);
        // A negative length stands for the engine's end and is reported; zero is the end of input
        // and ends the run quietly.
        if (length < 0) {
            reportEngineEnd(link);
            break;
        }
        if (length == 0) break;
        debugLine("<-: ", line.text);
        LineOutcome outcome = handleBookLine(game, line.text, ports);
        if (outcome == LineOutcome::EndRun) break;
        if (outcome == LineOutcome::EngineTakesOver) {
            if (engineTakesOver(link) == EnginePhaseEnd::End) break;
            // The input relay consumed the "new" line, so handleBookLine never saw it and the game
            // has to be reset here.
            newProxyGame(game);
        }
    }
    releaseInterfaceLine(&line);
}
