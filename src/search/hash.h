#pragma once
#include <cstdint>

// One transposition-table entry: check key, score, move, packed flags.
struct TTe {
    uint32_t key = 0;
    int32_t score = 0;
    uint32_t move = 0;
    uint32_t flags = 0;  // tag 0-7, bound 8-11, depth 12-23, age 24-31
};

// The transposition table; also holds the all-piece key tables.
class Hash {
  public:
    Hash(long size, int maxRehash);
    ~Hash();
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    int insert(TTe& e, unsigned key, int age);
    int lookup(TTe& e, unsigned key);
    void clear();

    // Keys from scratch: piece-code half and colour half of a ByteBoard.
    uint32_t z1_value(const unsigned char* pieces, const unsigned char* colors) const;
    uint32_t z2_value(const unsigned char* pieces, const unsigned char* colors) const;

    // Key tables [piece code][square].
    uint32_t z1_white[7][64], z1_black[7][64], z2_white[7][64], z2_black[7][64];

    TTe* entries = nullptr;
    int64_t maxEntries = 0;
    uint32_t indexMask = 0;
    int maxRehash = 0;
    int64_t foundCount[10] = {};
    int64_t insertFree = 0, insertDepth = 0, insertAge = 0, insertUnsafe = 0, insertFailed = 0;
};
