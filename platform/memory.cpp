// Large zero-filled tables. calloc maps fresh pages for large sizes, so zeroing costs nothing
// until a page is touched and start-up stays fast whatever the table size.
#include "platform/memory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void* allocateTable(size_t bytes) {
    void* table = std::calloc(1, bytes);
    if (table == nullptr) {
        char message[128];
        int length = std::snprintf(message, sizeof message, "error: cannot allocate %zu bytes\r\n", bytes);
        if (write(1, message, size_t(length)) < 0) {
        }
        _exit(1);
    }
    return table;
}

void freeTable(void* table) { std::free(table); }
