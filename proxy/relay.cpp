// The relay threads and the two phases.
#include "proxy/relay.h"

#include <cstring>

#include "platform/debugChannel.h"
#include "proxy/bookPhase.h"
#include "proxy/interfaceOutput.h"
#include "proxy/lineReader.h"

namespace {

constexpr int EngineEndPollMs = 100;

void debugLine(const char* prefix, const char* line) {
    char text[8 + LineCollectorCapacity];
    std::snprintf(text, sizeof text, "%s%s", prefix, line);
    debugOutput(text);
}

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
}

void inputRelay(void* argument) {
    EngineLink* link = static_cast<EngineLink*>(argument);
    LineCollector collector{};
    while (link->running.load(std::memory_order_relaxed)) {
        char byte;
        if (readByteUnlessStopped(0, link->stop.readFd, &byte) != 1) break;
        if (!link->running.load(std::memory_order_relaxed)) break;
        if (!writeAll(link->isRemote ? link->socket : link->child.toChild, &byte, 1)) break;
        if (!collectByte(&collector, byte)) continue;
        debugLine("<-: ", collector.text);
        if (collector.continued) continue;
        if (lineBeginsWith(collector.text, "new")) {
            link->newSeen.store(1, std::memory_order_relaxed);
            break;
        }
        if (lineBeginsWith(collector.text, "quit")) break;
    }
    finishRelay(link, &link->inputRelayEnded);
}

void toEngine(void* context, const char* text) {
    sendToEngine(static_cast<EngineLink*>(context), text);
}

void toInterface(void*, const char* text) { writeInterface(text); }

}  // namespace

int startOutputRelay(EngineLink* link) {
    return startJoinableThread(outputRelay, link, &link->outputRelay) ? 0 : -1;
}

EnginePhaseEnd engineTakesOver(EngineLink* link) {
    link->newSeen.store(0, std::memory_order_relaxed);
    link->inputRelayEnded.store(0, std::memory_order_relaxed);
    if (!startJoinableThread(inputRelay, link, &link->inputRelay)) return EnginePhaseEnd::End;
    for (;;) {
        int watched[2] = {link->relayEnded.readFd, link->child.endedFd};
        if (waitReadable(watched, 2, EngineEndPollMs) == 0) lowerWakePipe(&link->relayEnded);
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
    char line[ProxyLineCapacity];
    while (readInterfaceLine(0, line, sizeof line) > 0) {
        debugLine("<-: ", line);
        LineOutcome outcome = handleBookLine(game, line, ports);
        if (outcome == LineOutcome::EndRun) return;
        if (outcome == LineOutcome::EngineTakesOver) {
            if (engineTakesOver(link) == EnginePhaseEnd::End) return;
            newProxyGame(game);
        }
    }
}
