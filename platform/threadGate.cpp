// The parking gate: a flag under a mutex and a condition variable that waits on it.
#include "platform/threadGate.h"

void gateWait(ThreadGate& gate) {
    std::unique_lock<std::mutex> hold(gate.lock);
    gate.wake.wait(hold, [&gate] { return gate.open; });
}

void gateOpen(ThreadGate& gate) {
    {
        std::lock_guard<std::mutex> hold(gate.lock);
        gate.open = true;
    }
    gate.wake.notify_all();
}

void gateClose(ThreadGate& gate) {
    std::lock_guard<std::mutex> hold(gate.lock);
    gate.open = false;
}
