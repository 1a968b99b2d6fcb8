/*
 * Allocates and frees a table of 1024 entries that is not used yet: insert stores nothing, lookup
 * finds nothing, and both key functions return 0.
 */
#include "search/hash.h"

#include <initializer_list>

// Placeholder until the transposition table lands.
Hash::Hash(long, int rehash) : maxEntries(1024), indexMask(1023), maxRehash(rehash) {
    // The size argument has no effect; indexMask must stay one below maxEntries.
    entries = new TTe[maxEntries];
    for (auto* t : {z1_white, z1_black, z2_white, z2_black})
        for (int p = 0; p < 7; ++p)
            for (int s = 0; s < 64; ++s) t[p][s] = 0;
}
Hash::~Hash() { delete[] entries; }
int Hash::insert(TTe&, unsigned, int) { return 0; }
int Hash::lookup(TTe&, unsigned) { return 0; }
void Hash::clear() {}
uint32_t Hash::z1_value(const unsigned char*, const unsigned char*) const { return 0; }
uint32_t Hash::z2_value(const unsigned char*, const unsigned char*) const { return 0; }
