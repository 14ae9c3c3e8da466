// A gate on which helper threads park between searches: while it is closed they sleep in the
// kernel and cost nothing; opening it lets every waiting thread through at once.
#pragma once
#include <condition_variable>
#include <mutex>

struct ThreadGate {
    std::mutex lock;                 // guards open
    std::condition_variable wake;
    bool open = false;
};

// Returns at once while the gate is open; otherwise sleeps until it opens.
void gateWait(ThreadGate& gate);
void gateOpen(ThreadGate& gate);
// Threads already past the gate are not stopped; later waiters sleep.
void gateClose(ThreadGate& gate);
