#pragma once
#include <cstdint>

// One pawn-hash entry.
struct PTTe {
    uint32_t pawnKey = 0;    // zp2 of the position
    uint32_t fileFlags = 0;  // phase 0-1, no white pawn on file f: 16+f, no black pawn: 24+f
    int16_t pawnScore = 0;   // White's view, pawn piece-square values included
    uint8_t wPassedFiles = 0;
    uint8_t bPassedFiles = 0;
};

// The pawn hash table; also holds the pawn key tables.
class PHash {
  public:
    explicit PHash(long size);
    ~PHash();
    PHash(const PHash&) = delete;
    PHash& operator=(const PHash&) = delete;

    PTTe* insert(const PTTe& e, unsigned zp1);
    PTTe* lookup(unsigned zp2, int phase, unsigned zp1);
    void clear();

    uint32_t zp1_value(const unsigned char* pieces, const unsigned char* colors) const;
    uint32_t zp2_value(const unsigned char* pieces, const unsigned char* colors) const;

    uint32_t zp1_white[64], zp1_black[64], zp2_white[64], zp2_black[64];

    PTTe* entries = nullptr;
    int64_t maxEntries = 0;
    uint32_t indexMask = 0;
    int64_t found = 0, notFound = 0, inserts = 0;
};
