// Large tables: zero-filled, aligned as promised, writable end to end, and freed; a table
// that does not start on a large page is advised without harm.
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(Memory, TablesAreZeroAlignedAndWritableEndToEnd) {
    // Less than a large page, several large pages, and sizes just past a page boundary.
    for (size_t bytes : {size_t(4096), size_t(3) << 20, (size_t(4) << 20) + 48, (size_t(16) << 20) + 1}) {
        auto* table = static_cast<unsigned char*>(allocateTable(bytes));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(table) % 64, 0u) << bytes;
        bool zero = true;
        for (size_t i = 0; i < bytes; i += 4093) zero = zero && table[i] == 0;
        EXPECT_TRUE(zero && table[bytes - 1] == 0) << bytes;
        std::memset(table, 0xA5, bytes);
        EXPECT_EQ(table[0], 0xA5);
        EXPECT_EQ(table[bytes - 1], 0xA5);
        freeTable(table);
    }
    freeTable(nullptr);
}

TEST(Memory, AdvisingAnUnalignedOrSmallTableLeavesItIntact) {
    static unsigned char table[(size_t(5) << 20) + 100];
    adviseLargePages(table + 3, sizeof table - 3);
    adviseLargePages(table, 100);
    table[sizeof table - 1] = 7;
    EXPECT_EQ(table[sizeof table - 1], 7);
    EXPECT_EQ(table[0], 0);
}

}  // namespace
