// Large zero-filled tables.
#pragma once
#include <cstddef>

// Zero-filled, 64-byte aligned; prints a message and exits when the memory is not there.
void* allocateTable(size_t bytes);
void freeTable(void* table);
