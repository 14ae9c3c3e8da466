// Joinable threads on POSIX threads.
#include "platform/joinableThread.h"

#include <pthread.h>

namespace {

struct Start {
    void (*body)(void*);
    void* argument;
};

void* run(void* start) {
    // The new thread owns the record and frees it before the body runs, so a body that never
    // returns leaks nothing.
    Start copy = *static_cast<Start*>(start);
    delete static_cast<Start*>(start);
    copy.body(copy.argument);
    return nullptr;
}

}  // namespace

bool startJoinableThread(void (*body)(void*), void* argument, JoinableThread* thread) {
    // Zero first, so that joinThread after a failed start returns at once.
    thread->id = 0;
    Start* start = new Start{body, argument};
    pthread_t id;
    if (pthread_create(&id, nullptr, run, start) != 0) {
        delete start;
        return false;
    }
    thread->id = id;
    return true;
}

void joinThread(JoinableThread* thread) {
    if (thread->id == 0) return;
    pthread_join(pthread_t(thread->id), nullptr);
    thread->id = 0;
}
