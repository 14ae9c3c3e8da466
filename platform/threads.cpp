// POSIX threads and a gate on which a helper parks between searches.
#include "platform/threads.h"

#include <pthread.h>

#include <condition_variable>
#include <mutex>

struct ThreadGate {
    std::mutex lock;
    std::condition_variable wake;
    bool open;
};

namespace {

struct ThreadStart {
    void (*body)(void*);
    void* argument;
};

void* runThread(void* raw) {
    ThreadStart start = *static_cast<ThreadStart*>(raw);
    delete static_cast<ThreadStart*>(raw);
    start.body(start.argument);
    return nullptr;
}

}  // namespace

bool startThread(void (*body)(void*), void* argument, size_t stackBytes) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackBytes) pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    auto* start = new ThreadStart{body, argument};
    bool started = pthread_create(&thread, &attributes, runThread, start) == 0;
    if (!started) delete start;
    pthread_attr_destroy(&attributes);
    return started;
}

ThreadGate* createGate(bool open) {
    auto* gate = new ThreadGate;
    gate->open = open;
    return gate;
}

void gateWait(ThreadGate* gate) {
    std::unique_lock<std::mutex> hold(gate->lock);
    gate->wake.wait(hold, [gate] { return gate->open; });
}

void gateOpen(ThreadGate* gate) {
    {
        std::lock_guard<std::mutex> hold(gate->lock);
        gate->open = true;
    }
    gate->wake.notify_all();
}

void gateClose(ThreadGate* gate) {
    std::lock_guard<std::mutex> hold(gate->lock);
    gate->open = false;
}
