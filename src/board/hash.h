#pragma once
#include <cstdint>

#include "core/table_memory.h"

// Bound type of an entry (bits 8-11 of the flags word).
enum TTBound : uint32_t { TT_NONE = 0, TT_EXACT = 1, TT_LOWER = 2, TT_UPPER = 3 };

// One transposition-table entry: check key, score, move, packed flags.
struct TTe {
    uint32_t key = 0;
    int32_t score = 0;
    uint32_t move = 0;
    uint32_t flags = 0;  // tag 0-7 and 10, bound 8-9, depth 12-23, age 24-31

    // Bit 10 tells an en-passant square on the a-file from none (both give file 0).
    static constexpr uint32_t EP_PRESENT = 1u << 10;
    static constexpr uint32_t TAG_MASK = 0xFFu | EP_PRESENT;
    static constexpr uint32_t BOUND_MASK = 0x300u;

    // Fields of the flags word.
    constexpr uint32_t tag() const { return flags & TAG_MASK; }
    constexpr uint32_t bound() const { return (flags & BOUND_MASK) >> 8; }
    constexpr int depth() const { return (flags >> 12) & 0xFFF; }
    constexpr int age() const { return flags >> 24; }
};

// The transposition table; also holds the all-piece key tables.
class Hash {
  public:
    // Sizes the table from `size` bytes, prints the allocation line, draws the keys.
    Hash(long size, int maxRehash);
    ~Hash() = default;
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    // ---- table ----
    // Stores e under the slots of key (z1); age is the current age. 1 when stored.
    int insert(TTe& e, unsigned key, int age);
    // Finds the position of e.key (z2) and e's tag; fills e on a hit. 1 on a hit.
    int lookup(TTe& e, unsigned key);
    // Brings the slots of key (z1) toward the cache ahead of their lookup; the
    // run of slots may cross into the next cache line.
    void prefetch(unsigned key) const {
        __builtin_prefetch(&entries[key & indexMask]);
        __builtin_prefetch(&entries[(key + unsigned(maxRehash) - 1) & indexMask]);
    }
    // Empties every slot and zeroes the statistics.
    void clear();
    // New slots for `size` bytes, all empty; the keys stay (positions keep theirs).
    void resize(long size);

    // ---- keys from scratch: piece-code half and colour half of a ByteBoard ----
    uint32_t z1_value(const unsigned char* pieces, const unsigned char* colors) const;
    uint32_t z2_value(const unsigned char* pieces, const unsigned char* colors) const;

    // ---- key tables [piece code][square] ----
    uint32_t z1_white[7][64], z1_black[7][64], z2_white[7][64], z2_black[7][64];

    // ---- slots and statistics ----
    TTe* entries = nullptr;  // in `memory`
    int64_t maxEntries = 0;
    uint32_t indexMask = 0;
    int maxRehash = 0;
    int64_t foundCount[10] = {};  // hits at probe i
    int64_t insertFree = 0, insertDepth = 0, insertAge = 0, insertUnsafe = 0, insertFailed = 0;
    bool dirty = true;  // something may have been stored since the last clear

  private:
    TableMemory memory;
    void allocate(long size);
    static uint32_t keyOf(const uint32_t (&white)[7][64], const uint32_t (&black)[7][64],
                          const unsigned char* pieces, const unsigned char* colors);
    TTe& slot(unsigned key, int i) const { return entries[(key + unsigned(i)) & indexMask]; }
};
