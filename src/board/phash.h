#pragma once
#include <cstdint>

#include "core/table_memory.h"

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
    // Sizes the table from `size` bytes, prints the allocation line, draws the keys.
    explicit PHash(long size);
    ~PHash() = default;
    PHash(const PHash&) = delete;
    PHash& operator=(const PHash&) = delete;

    // ---- table: one slot per key, always replaced ----
    // Copies e into the slot of zp1 and returns the slot.
    PTTe* insert(const PTTe& e, unsigned zp1);
    // The slot of zp1 when it holds zp2 for `phase`, else null.
    PTTe* lookup(unsigned zp2, int phase, unsigned zp1);
    // A slot keeps one phase of a configuration, the one last evaluated, and
    // the search often moves a configuration between two phases. So every
    // insert also keeps its entry in a second, smaller array, in a place of
    // its phase; after a failed lookup, recall copies the kept entry of
    // (zp2, phase) into the slot of zp1 (as the insert after a new
    // evaluation would: the entry is the same) and returns the slot, or null.
    PTTe* recall(unsigned zp2, int phase, unsigned zp1);
    // Empties every slot and zeroes the statistics.
    void clear();

    // ---- keys from scratch: piece-code half and colour half of a ByteBoard ----
    uint32_t zp1_value(const unsigned char* pieces, const unsigned char* colors) const;
    uint32_t zp2_value(const unsigned char* pieces, const unsigned char* colors) const;

    // ---- key tables [square] ----
    uint32_t zp1_white[64], zp1_black[64], zp2_white[64], zp2_black[64];

    // ---- slots and statistics ----
    PTTe* entries = nullptr;
    int64_t maxEntries = 0;
    uint32_t indexMask = 0;
    int64_t found = 0, notFound = 0, inserts = 0;
    bool dirty = true;  // something may have been stored since the last clear

    // What an empty slot answers. A position without pawns has the key 0, so an
    // empty slot cannot be told from its entry; empty slots therefore answer
    // with the true entry of a pawnless endgame (every file without pawns,
    // score 0). They are zero bytes in memory (a pawnless entry never has
    // fileFlags 0) and take this entry at their first hit.
    static constexpr PTTe emptyEntry{0, 0xFFFF0003u, 0, 0, 0};

  private:
    TableMemory memory;
    // The kept array has maxEntries / KEPT_SHARE places; phases spread apart.
    static constexpr int64_t KEPT_SHARE = 8;
    static constexpr uint32_t PHASE_SPREAD[4] = {0u, 0x9E3779B1u, 0x3C6EF362u, 0xDAA66D13u};
    PTTe* kept = nullptr;
    uint32_t keptMask = 0;
    PTTe* keptSlot(unsigned zp1, int phase) const {
        return &kept[(zp1 ^ PHASE_SPREAD[phase & 3]) & keptMask];
    }
    static uint32_t keyOf(const uint32_t (&white)[64], const uint32_t (&black)[64],
                          const unsigned char* pieces, const unsigned char* colors);
};
