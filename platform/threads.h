// Threads: a detached start.
#pragma once
#include <cstddef>

bool startThread(void (*body)(void*), void* argument, size_t stackBytes);
