// Large zero-filled tables.
#pragma once
#include <cstddef>

// Zero-filled, 64-byte aligned, and offered to the kernel for large pages, which spare the
// random probes of a big table most of their address-translation misses; the pages are
// mapped when first touched, so start-up stays fast whatever the size. Prints a message and
// exits when the memory is not there.
void* allocateTable(size_t bytes);
// Frees what allocateTable answered; nullptr is ignored.
void freeTable(void* table);
