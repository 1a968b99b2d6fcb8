#include "board/phash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

PHash* quietTable(long size = 0) {
    testing::internal::CaptureStdout();
    PHash* p = new PHash(size);
    testing::internal::GetCapturedStdout();
    return p;
}

PTTe pawnEntry(uint32_t key, int phase, int score) {
    PTTe e;
    e.pawnKey = key;
    e.fileFlags = uint32_t(phase) | 1u << 16;
    e.pawnScore = static_cast<int16_t>(score);
    e.wPassedFiles = 0x10;
    return e;
}

TEST(PHashTest, SizingAndAllocationLine) {
    struct Case {
        long size;
        int64_t entries;
        const char* line;
    };
    const Case cases[] = {
        {4000000, 262144, "Allocating  3072 kBytes for pawn hash ... OK\n"},
        {12287, 1024, "Allocating  12 kBytes for pawn hash ... OK\n"},
        {-1, 1024, "Allocating  12 kBytes for pawn hash ... OK\n"},
        {24575, 1024, "Allocating  12 kBytes for pawn hash ... OK\n"},
        {24576, 2048, "Allocating  24 kBytes for pawn hash ... OK\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        PHash p(c.size);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.size;
        EXPECT_EQ(p.maxEntries, c.entries) << c.size;
        EXPECT_EQ(p.indexMask, uint32_t(c.entries - 1)) << c.size;
    }
    EXPECT_EQ(sizeof(PTTe), 12u);
}

TEST(PHashTest, OneSlotPerKeyAlwaysReplacedAndPhaseChecked) {
    PHash* p = quietTable();
    const uint32_t zp1 = 0x00ABC123, zp2 = 0x5555AAAA;
    PTTe* slot = p->insert(pawnEntry(zp2, 2, 31), zp1);
    EXPECT_EQ(slot, &p->entries[zp1 & p->indexMask]);
    EXPECT_EQ(p->lookup(zp2, 2, zp1), slot);
    EXPECT_EQ(p->lookup(zp2, 2, zp1)->pawnScore, 31);
    EXPECT_EQ(p->lookup(zp2, 3, zp1), nullptr);      // another phase re-evaluates
    EXPECT_EQ(p->lookup(zp2 ^ 1, 2, zp1), nullptr);  // another configuration

    // A colliding configuration takes the slot over.
    p->insert(pawnEntry(0x77, 1, -12), zp1 + p->maxEntries);
    EXPECT_EQ(p->lookup(zp2, 2, zp1), nullptr);
    ASSERT_NE(p->lookup(0x77, 1, zp1), nullptr);
    EXPECT_EQ(p->lookup(0x77, 1, zp1)->pawnScore, -12);
    EXPECT_EQ(p->found + p->notFound + p->inserts, 0);
    delete p;
}

TEST(PHashTest, ClearLeavesNothingForAPawnlessPosition) {
    // Without pawns both keys are 0: such a position must never read what an
    // earlier configuration left in its slot.
    PHash* p = quietTable();
    p->insert(pawnEntry(0, 2, 77), 0);
    ASSERT_NE(p->lookup(0, 2, 0), nullptr);
    p->found = p->notFound = p->inserts = 9;
    testing::internal::CaptureStdout();
    p->clear();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Clearing PHash ... OK.\n");
    EXPECT_EQ(p->found + p->notFound + p->inserts, 0);
    for (int phase = 0; phase < 3; ++phase) EXPECT_EQ(p->lookup(0, phase, 0), nullptr) << phase;
    EXPECT_EQ(p->lookup(0x1234, 2, 0x1234), nullptr);
    // Stored into after a clear, the table is swept by the next clear.
    testing::internal::CaptureStdout();
    p->clear();
    p->insert(pawnEntry(0x1234, 2, 5), 0x1234);
    p->clear();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(p->lookup(0x1234, 2, 0x1234), nullptr);

    // An empty slot answers a pawnless endgame with its true entry.
    const PTTe* e = p->lookup(0, 3, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->fileFlags, 0xFFFF0003u);
    EXPECT_EQ(e->pawnScore, 0);
    EXPECT_EQ(e->wPassedFiles | e->bPassedFiles, 0);
    delete p;

    // A fresh table is empty in the same way.
    PHash* fresh = quietTable();
    EXPECT_EQ(fresh->lookup(0, 0, 0), nullptr);
    delete fresh;
}

TEST(PHashTest, AnotherPhaseOfAConfigurationIsRecalledIntoItsSlot) {
    PHash* p = quietTable();
    const uint32_t zp1 = 0x00ABC123, zp2 = 0x5555AAAA;
    PTTe* slot = p->insert(pawnEntry(zp2, 2, 31), zp1);
    p->insert(pawnEntry(zp2, 3, -7), zp1);  // the slot now holds the endgame
    EXPECT_EQ(p->lookup(zp2, 2, zp1), nullptr);
    EXPECT_EQ(p->recall(zp2, 1, zp1), nullptr);      // never stored for this phase
    EXPECT_EQ(p->recall(zp2 ^ 1, 2, zp1), nullptr);  // another configuration
    // The late middlegame comes back into the slot, as a new evaluation would put it.
    ASSERT_EQ(p->recall(zp2, 2, zp1), slot);
    EXPECT_EQ(slot->pawnScore, 31);
    EXPECT_EQ(slot->fileFlags, 2u | 1u << 16);
    EXPECT_EQ(p->lookup(zp2, 2, zp1), slot);
    EXPECT_EQ(p->lookup(zp2, 3, zp1), nullptr);
    ASSERT_EQ(p->recall(zp2, 3, zp1), slot);
    EXPECT_EQ(slot->pawnScore, -7);

    // A clear forgets the kept entries too; an empty place recalls nothing,
    // not even for the pawnless key 0.
    testing::internal::CaptureStdout();
    p->clear();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(p->recall(zp2, 2, zp1), nullptr);
    for (int phase = 0; phase < 4; ++phase) EXPECT_EQ(p->recall(0, phase, 0), nullptr) << phase;
    delete p;
}

}  // namespace
