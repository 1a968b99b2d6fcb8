#include "board/hash.h"

#include <cstdlib>
#include <iostream>
#include <new>

#include "board/types.h"
#include "board/zelkmath.h"

void Hash::allocate(long size) {
    maxEntries = ZelkMath::tableEntries(size, sizeof(TTe), ZelkMath::tableMemoryLimit());
    // A size the machine cannot give is halved rather than ending the program.
    memory = TableMemory();
    while (!(memory = TableMemory(size_t(maxEntries) * sizeof(TTe))).data() && maxEntries > 1024)
        maxEntries /= 2;
    if (!memory.data()) throw std::bad_alloc();
    // Zero bytes are empty slots (key 0, depth 0).
    entries = static_cast<TTe*>(memory.data());
    indexMask = static_cast<uint32_t>(maxEntries - 1);
    dirty = false;
}

void Hash::resize(long size) {
    entries = nullptr;
    allocate(size);
    clear();
}

Hash::Hash(long size, int rehash) {
    allocate(size);
    std::cout << "Allocating  " << static_cast<uint64_t>(maxEntries) * sizeof(TTe) / 1024
              << " kBytes for hash ... ";
    std::cout << "OK" << std::endl;

    if (rehash > 10) {
        std::cout << "Illegal value for maxRehash in Hash::Hash" << std::endl;
        std::exit(1);
    }
    maxRehash = rehash;

    // The draw order is part of the key definition: square outer, piece inner.
    for (int sq = 0; sq < 64; ++sq)
        for (int p = 0; p < 7; ++p) {
            z1_white[p][sq] = ZelkMath::z_random();
            z1_black[p][sq] = ZelkMath::z_random();
            z2_white[p][sq] = ZelkMath::z_random();
            z2_black[p][sq] = ZelkMath::z_random();
        }
}

int Hash::insert(TTe& e, unsigned key, int age) {
    dirty = true;
    int minDepth = 10000;
    TTe* victim = nullptr;
    for (int i = 0; i < maxRehash; ++i) {
        TTe& s = slot(key, i);
        if (s.depth() == 0) {
            s = e;
            ++insertFree;
            return 1;
        }
        if (s.key == e.key && s.tag() == e.tag() && e.depth() >= s.depth()) {
            s = e;
            ++insertDepth;
            return 1;
        }
        // Stored before the last irreversible move at the board: unreachable now.
        if (s.age() < age) {
            s = e;
            ++insertAge;
            return 1;
        }
        if (s.depth() < minDepth) {
            minDepth = s.depth();
            victim = &s;
        }
    }
    if (victim) {
        *victim = e;
        ++insertUnsafe;
        return 1;
    }
    ++insertFailed;
    return 0;
}

int Hash::lookup(TTe& e, unsigned key) {
    for (int i = 0; i < maxRehash; ++i) {
        const TTe& s = slot(key, i);
        if (s.key == 0) return 0;
        if (s.key != e.key || s.tag() != e.tag()) continue;
        if (s.depth() >= e.depth()) {
            e.score = s.score;
            e.move = s.move;
            e.flags = s.flags;
        } else {
            // Too shallow for a score, still good for move ordering.
            e.move = s.move;
            e.flags &= ~TTe::BOUND_MASK;
        }
        ++foundCount[i];
        return 1;
    }
    return 0;
}

void Hash::clear() {
    std::cout << "Clearing Hash ... ";
    // Every set-up clears; a table nothing was stored in since is empty already.
    if (dirty) memory.zero();
    dirty = false;
    for (int64_t& c : foundCount) c = 0;
    insertFree = insertDepth = insertAge = insertUnsafe = insertFailed = 0;
    std::cout << "OK." << std::endl;
}

uint32_t Hash::keyOf(const uint32_t (&white)[7][64], const uint32_t (&black)[7][64],
                     const unsigned char* pieces, const unsigned char* colors) {
    uint32_t k = 0;
    for (int sq = 0; sq < 64; ++sq) {
        int p = pieces[sq];
        if (p == NOPIECE || p > KING) continue;  // codes beyond king are no piece
        k ^= colors[sq] == WHITE ? white[p][sq] : black[p][sq];
    }
    return k;
}

uint32_t Hash::z1_value(const unsigned char* pieces, const unsigned char* colors) const {
    return keyOf(z1_white, z1_black, pieces, colors);
}

uint32_t Hash::z2_value(const unsigned char* pieces, const unsigned char* colors) const {
    return keyOf(z2_white, z2_black, pieces, colors);
}
