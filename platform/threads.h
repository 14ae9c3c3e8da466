// Threads: a detached start, and a gate on which a helper thread parks between searches.
#pragma once
#include <cstddef>

bool startThread(void (*body)(void*), void* argument, size_t stackBytes);

struct ThreadGate;  // opaque; created open or closed
ThreadGate* createGate(bool open);
void gateWait(ThreadGate* gate);   // blocks while the gate is closed
void gateOpen(ThreadGate* gate);
void gateClose(ThreadGate* gate);
