#include "board/phash.h"

#include <iostream>
#include <new>

#include "board/types.h"
#include "board/zelkmath.h"

PHash::PHash(long size) {
    const int64_t limit = ZelkMath::tableMemoryLimit();
    maxEntries = ZelkMath::tableEntries(size, sizeof(PTTe), limit);
    // The kept array comes on top of the slots: the whole must stay under the cap.
    while ((maxEntries + maxEntries / KEPT_SHARE) * int64_t(sizeof(PTTe)) > limit &&
           maxEntries > 1024)
        maxEntries /= 2;
    // A size the machine cannot give is halved rather than ending the program.
    while (!(memory = TableMemory(size_t(maxEntries + maxEntries / KEPT_SHARE) * sizeof(PTTe)))
                .data() &&
           maxEntries > 1024)
        maxEntries /= 2;
    if (!memory.data()) throw std::bad_alloc();
    entries = static_cast<PTTe*>(memory.data());  // zero bytes: empty slots
    indexMask = static_cast<uint32_t>(maxEntries - 1);
    kept = entries + maxEntries;  // behind the slots, in the same memory
    keptMask = static_cast<uint32_t>(maxEntries / KEPT_SHARE - 1);
    dirty = false;
    std::cout << "Allocating  " << static_cast<uint64_t>(maxEntries) * sizeof(PTTe) / 1024
              << " kBytes for pawn hash ... ";
    std::cout << "OK" << std::endl;

    // Continues the generator where the transposition table left it.
    for (int sq = 0; sq < 64; ++sq) {
        zp1_white[sq] = ZelkMath::z_random();
        zp1_black[sq] = ZelkMath::z_random();
        zp2_white[sq] = ZelkMath::z_random();
        zp2_black[sq] = ZelkMath::z_random();
    }
}

PTTe* PHash::insert(const PTTe& e, unsigned zp1) {
    dirty = true;
    PTTe* s = &entries[zp1 & indexMask];
    *s = e;
    *keptSlot(zp1, int(e.fileFlags & 3)) = e;
    return s;
}

PTTe* PHash::recall(unsigned zp2, int phase, unsigned zp1) {
    const PTTe& k = *keptSlot(zp1, phase);
    if (k.pawnKey != zp2 || int(k.fileFlags & 3) != phase) return nullptr;
    if (k.pawnKey == 0 && k.fileFlags == 0) return nullptr;  // an empty slot
    PTTe* s = &entries[zp1 & indexMask];
    *s = k;
    return s;
}

PTTe* PHash::lookup(unsigned zp2, int phase, unsigned zp1) {
    PTTe* s = &entries[zp1 & indexMask];
    if (s->pawnKey == 0 && s->fileFlags == 0) {  // empty
        if (zp2 != emptyEntry.pawnKey || phase != int(emptyEntry.fileFlags & 3)) return nullptr;
        *s = emptyEntry;
        return s;
    }
    return s->pawnKey == zp2 && int(s->fileFlags & 3) == phase ? s : nullptr;
}

void PHash::clear() {
    std::cout << "Clearing PHash ... ";
    // The whole slot, not only the key: a pawnless position (key 0) would
    // otherwise read what an earlier configuration left there.
    if (dirty) memory.zero();
    dirty = false;
    found = notFound = inserts = 0;
    std::cout << "OK." << std::endl;
}

uint32_t PHash::keyOf(const uint32_t (&white)[64], const uint32_t (&black)[64],
                      const unsigned char* pieces, const unsigned char* colors) {
    uint32_t k = 0;
    for (int sq = 0; sq < 64; ++sq)
        if (pieces[sq] == PAWN_P) k ^= colors[sq] == WHITE ? white[sq] : black[sq];
    return k;
}

uint32_t PHash::zp1_value(const unsigned char* pieces, const unsigned char* colors) const {
    return keyOf(zp1_white, zp1_black, pieces, colors);
}

uint32_t PHash::zp2_value(const unsigned char* pieces, const unsigned char* colors) const {
    return keyOf(zp2_white, zp2_black, pieces, colors);
}
