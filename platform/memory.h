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

// The x86-64 large page: static tables aligned to it can be given to adviseLargePages.
constexpr size_t LargePageBytes = size_t(1) << 21;
// Offers the whole large pages of a table (static, zero-initialised storage, say) to the
// kernel for large pages. A hint only: the table works the same where it is declined.
void adviseLargePages(void* table, size_t bytes);
