#pragma once
#include <cstdint>

// Number helpers shared by the key tables and the hash tables.
class ZelkMath {
  public:
    // Next value of the key generator (MWC1616). The sequence is fixed so that
    // keys, and with them the book files, are the same in every build.
    static uint32_t z_random();

    // Slots of a hash table of `bytes` bytes with entries of `entryBytes`:
    // the largest power of two n >= 1024 with n * entryBytes <= bytes, and
    // never more than maxBytes allows or a 32-bit key can address.
    static int64_t tableEntries(int64_t bytes, int64_t entryBytes, int64_t maxBytes);
    // The most a hash table may take: half the physical memory, so that a
    // mistyped size cannot starve the machine.
    static int64_t tableMemoryLimit();
    // Scales two table sizes down in proportion so that together they stay
    // within maxBytes; true when they had to shrink.
    static bool capTableSizes(int64_t& first, int64_t& second, int64_t maxBytes);

  private:
    inline static uint32_t mwc1616_x = 0x12341234;
    inline static uint32_t mwc1616_y = 0xAFFEFADE;
};
