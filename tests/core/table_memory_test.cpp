/*
 * Checks that a TableMemory block starts zeroed and aligned, returns to zero on request, and
 * changes owner by move. Sizes range from one 4 KiB block to 4 GiB, since small and large tables
 * are cleared in different ways.
 */
#include "core/table_memory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Samples one byte per stride and then the last byte; stride 1 reads the whole block. The block
// must not be empty, as size() - 1 would wrap.
bool allZero(const TableMemory& m, size_t stride) {
    const auto* p = static_cast<const unsigned char*>(m.data());
    for (size_t i = 0; i < m.size(); i += stride)
        if (p[i]) return false;
    return p[m.size() - 1] == 0;
}

// Small tables are swept, large ones get fresh pages: both read zero again,
// and both start zeroed and 2 MiB-aligned.
TEST(TableMemoryTest, ZeroedAlignedAndZeroedAgain) {
    for (size_t bytes : {size_t(4096), size_t(3) << 20, (size_t(64) << 20) + 4096}) {
        TableMemory m(bytes);
        ASSERT_NE(m.data(), nullptr) << bytes;
        EXPECT_EQ(m.size(), bytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(m.data()) % TableMemory::ALIGNMENT, 0u) << bytes;
        EXPECT_TRUE(allZero(m, 4096)) << bytes;
        auto* p = static_cast<unsigned char*>(m.data());
        // Dirties the start and, below, the very last byte, so a sweep that stops short is
        // noticed.
        std::memset(p, 0xAB, bytes < 8192 ? bytes : 8192);
        p[bytes - 1] = 1;
        m.zero();
        EXPECT_TRUE(allZero(m, 1)) << bytes;
    }
}

TEST(TableMemoryTest, MoveHandsTheBlockOver) {
    TableMemory a(1 << 16);
    void* block = a.data();
    TableMemory b(std::move(a));
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(b.data(), block);
    TableMemory c(4096);
    // The target already owns a block here, unlike in the move construction above.
    c = std::move(b);
    EXPECT_EQ(c.data(), block);
    EXPECT_EQ(c.size(), size_t(1 << 16));
    TableMemory none(0);
    EXPECT_EQ(none.data(), nullptr);
    none.zero();  // nothing to do, no crash
}

// Untouched memory costs nothing: a table of gigabytes is there at once.
TEST(TableMemoryTest, LargeTableAtOnce) {
    const auto t0 = std::chrono::steady_clock::now();
    TableMemory m(size_t(4) << 30);
    if (!m.data()) GTEST_SKIP() << "the system gives no 4 GiB mapping";
    // Touches a single page far inside, so zero() has something to clear.
    static_cast<unsigned char*>(m.data())[size_t(3) << 30] = 7;
    m.zero();
    EXPECT_EQ(static_cast<unsigned char*>(m.data())[size_t(3) << 30], 0);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(s, 1.0);
}

}  // namespace
