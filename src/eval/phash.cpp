/*
 * Stores each entry in the slot given by the low ten bits of zp1, overwriting what was there,
 * while lookup returns null for every key, so nothing stored is found through it.
 */
#include "eval/phash.h"

// Placeholder until the pawn hash table lands.
PHash::PHash(long) : maxEntries(1024), indexMask(1023) {
    entries = new PTTe[maxEntries];
    for (int s = 0; s < 64; ++s) zp1_white[s] = zp1_black[s] = zp2_white[s] = zp2_black[s] = 0;
}
PHash::~PHash() { delete[] entries; }
PTTe* PHash::insert(const PTTe& e, unsigned zp1) {
    entries[zp1 & indexMask] = e;
    return &entries[zp1 & indexMask];
}
PTTe* PHash::lookup(unsigned, int, unsigned) { return nullptr; }
void PHash::clear() {}
uint32_t PHash::zp1_value(const unsigned char*, const unsigned char*) const { return 0; }
uint32_t PHash::zp2_value(const unsigned char*, const unsigned char*) const { return 0; }
