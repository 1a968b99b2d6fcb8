#pragma once
#include "board/types.h"

// A 64-bit square set with bit scans; bit s is square s.
class Bitboard {
  public:
    U64 bb = 0;
    constexpr Bitboard() = default;
    constexpr Bitboard(U64 v) : bb(v) {}
    constexpr operator U64() const { return bb; }
    // Highest set bit, 64 for the empty set.
    int MSB() const { return bb ? 63 - __builtin_clzll(bb) : 64; }
    // Lowest set bit; only for non-empty sets.
    int LSB() const { return __builtin_ctzll(bb); }
};

inline int msb(U64 b) { return 63 - __builtin_clzll(b); }
inline int lsb(U64 b) { return __builtin_ctzll(b); }
inline int popCount(U64 b) { return __builtin_popcountll(b); }
// Removes and returns the lowest / highest square of a non-empty set.
inline int popLSB(U64& b) {
    int s = lsb(b);
    b &= b - 1;
    return s;
}
inline int popMSB(U64& b) {
    int s = msb(b);
    b ^= U64(1) << s;
    return s;
}
