// POSIX threads: a detached start.
#include "platform/threads.h"

#include <pthread.h>

namespace {

struct ThreadStart {
    void (*body)(void*);
    void* argument;
};

// Copies the record to its own stack and frees it before the body runs, so a body that never
// returns holds no leftover.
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
    // On the heap because the new thread may read it after startThread has returned; runThread
    // deletes it, or this function when no thread was created.
    auto* start = new ThreadStart{body, argument};
    bool started = pthread_create(&thread, &attributes, runThread, start) == 0;
    if (!started) delete start;
    pthread_attr_destroy(&attributes);
    return started;
}
