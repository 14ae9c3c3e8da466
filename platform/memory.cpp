// Large zero-filled tables: anonymous mappings aligned to the large-page size and advised
// for transparent large pages (a hint: where the kernel declines, the table works the same).
// The mapping's length is kept in a 64-byte header just before the table.
#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr size_t HeaderBytes = 64;                  // keeps the table 64-byte aligned

size_t roundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

[[noreturn]] void failAllocation(size_t bytes) {
    char message[128];
    int length = std::snprintf(message, sizeof message, "error: cannot allocate %zu bytes\r\n", bytes);
    if (write(1, message, size_t(length)) < 0) {
    }
    _exit(1);
}

}  // namespace

void* allocateTable(size_t bytes) {
    if (bytes > SIZE_MAX - HeaderBytes - 2 * LargePageBytes) failAllocation(bytes);
    const size_t length = roundUp(bytes + HeaderBytes, LargePageBytes);
    // One large page more than needed, so that an aligned stretch can be cut out of it.
    void* mapping = mmap(nullptr, length + LargePageBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) failAllocation(bytes);
    const uintptr_t first = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t start = roundUp(first, LargePageBytes);
    if (start > first) munmap(mapping, start - first);
    const size_t tail = first + length + LargePageBytes - (start + length);
    if (tail > 0) munmap(reinterpret_cast<void*>(start + length), tail);
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    *reinterpret_cast<size_t*>(start) = length;
    return reinterpret_cast<void*>(start + HeaderBytes);
}

void freeTable(void* table) {
    if (table == nullptr) return;
    char* start = static_cast<char*>(table) - HeaderBytes;
    munmap(start, *reinterpret_cast<size_t*>(start));
}

void adviseLargePages(void* table, size_t bytes) {
    const uintptr_t first = roundUp(reinterpret_cast<uintptr_t>(table), LargePageBytes);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(table) + bytes) / LargePageBytes * LargePageBytes;
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
