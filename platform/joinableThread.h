// Threads that are started and later waited for.
#pragma once

struct JoinableThread {
    unsigned long id;  // 0 when no thread
};

bool startJoinableThread(void (*body)(void*), void* argument, JoinableThread* thread);
void joinThread(JoinableThread* thread);  // waits for its end; clears the record
