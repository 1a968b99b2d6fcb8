#include "board/zelkmath.h"

#include <unistd.h>

uint32_t ZelkMath::z_random() {
    mwc1616_x = 18000 * (mwc1616_x & 0xFFFF) + (mwc1616_x >> 16);
    mwc1616_y = 30903 * (mwc1616_y & 0xFFFF) + (mwc1616_y >> 16);
    return (mwc1616_x << 16) + (mwc1616_y & 0xFFFF);
}

int64_t ZelkMath::tableEntries(int64_t bytes, int64_t entryBytes, int64_t maxBytes) {
    constexpr int64_t minEntries = 1024, maxEntries = int64_t(1) << 32;
    if (bytes > maxBytes) bytes = maxBytes;
    int64_t n = minEntries;
    // n * 2 * entryBytes stays far below the int64 range while n <= 2^32.
    while (n < maxEntries && 2 * n * entryBytes <= bytes) n *= 2;
    return n;
}

int64_t ZelkMath::tableMemoryLimit() {
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return INT64_MAX;  // unknown: only the key width limits
    return int64_t(pages) * pageSize / 2;
}

bool ZelkMath::capTableSizes(int64_t& first, int64_t& second, int64_t maxBytes) {
    if (first < 0) first = 0;
    if (second < 0) second = 0;
    // Sizes are at most 2^60 each, so the sum does not overflow.
    const int64_t sum = first + second;
    if (sum <= maxBytes) return false;
    const double scale = static_cast<double>(maxBytes) / static_cast<double>(sum);
    first = static_cast<int64_t>(static_cast<double>(first) * scale);
    second = static_cast<int64_t>(static_cast<double>(second) * scale);
    // Rounding may leave a byte over.
    if (first + second > maxBytes) first = maxBytes - second;
    return true;
}
