// The protocol relay: the book phase on the main thread, the engine phase with its input
// relay thread, and the engine-output relay thread that runs for the whole run.
#pragma once
#include <cstdio>

#include "proxy/engineLink.h"
#include "proxy/proxyBook.h"

// Starts the thread that copies every engine line to the interface; answers 0 on success.
int startOutputRelay(EngineLink* link);

enum class EnginePhaseEnd { Continue, End };
// The engine phase: every interface byte goes to the engine until "new" (Continue) or "quit",
// the end of input, the engine's end or the loss of the link (End).
EnginePhaseEnd engineTakesOver(EngineLink* link);

// The book phase loop; returns when the run must end: on "quit", at the end of input, or when
// the engine has ended (reported to the interface and on standard error at once). The game is
// left for the final log.
struct ProxyGame;
void runRelay(EngineLink* link, ProxyBook* book, std::FILE* log, ProxyGame* game);
