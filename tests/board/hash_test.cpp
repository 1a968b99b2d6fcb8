/*
 * Checks the main hash table and the helpers that turn a board and a search result into its
 * entries. The first key, z1, picks the slot where probing starts; the second, stored as the
 * entry's key, must match together with the tag. lookup() takes a half-filled entry as the
 * question and writes the answer into the same object, so each question needs a fresh one. Most
 * table tests build their own small table, while the TTBoardTest cases work on the global board
 * and must leave it as they found it.
 */
#include "board/hash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "board/board.h"
#include "board/zelkmath.h"
#include "search/ttcontract.h"

namespace {

// A small table; the allocation line is swallowed.
struct SmallTable {
    // Owns the table. Size 0 is raised to the minimum of 1024 slots, so indexMask is 1023 and slot
    // numbers can be worked out by hand; rehash is the number of slots tried per key.
    Hash* h;
    explicit SmallTable(int rehash = 4) {
        testing::internal::CaptureStdout();
        h = new Hash(0, rehash);
        testing::internal::GetCapturedStdout();
    }
    ~SmallTable() { delete h; }
};

// Packs flags by hand: age from bit 24, depth from bit 12, bound from bit 8, tag at the bottom.
// Depth must stay below 4096 here, or it would run into the age.
TTe entry(uint32_t key, int depth, uint32_t tag, uint32_t bound = TT_EXACT, int score = 0,
          uint32_t move = 0, int age = 0) {
    TTe e;
    e.key = key;
    e.score = score;
    e.move = move;
    e.flags = uint32_t(age) << 24 | uint32_t(depth) << 12 | bound << 8 | tag;
    return e;
}

// The question given to lookup(): bound and age bits stay zero, and the depth is the least that
// the caller can use.
TTe probe(uint32_t key, int depth, uint32_t tag) {
    TTe e;
    e.key = key;
    e.flags = uint32_t(depth) << 12 | tag;
    return e;
}

// An entry takes 16 bytes, and the count is rounded down to a power of two so that count - 1 works
// as an index mask. 20000000 / 16 = 1250000 becomes 1048576, which is 16384 kBytes; anything below
// 32768 bytes ends at the minimum of 1024.
TEST(HashTest, SizingAndAllocationLine) {
    struct Case {
        long size;
        int64_t entries;
        const char* line;
    };
    const Case cases[] = {
        {20000000, 1048576, "Allocating  16384 kBytes for hash ... OK\n"},
        {0, 1024, "Allocating  16 kBytes for hash ... OK\n"},
        {-5, 1024, "Allocating  16 kBytes for hash ... OK\n"},
        {16383, 1024, "Allocating  16 kBytes for hash ... OK\n"},
        {32767, 1024, "Allocating  16 kBytes for hash ... OK\n"},
        {32768, 2048, "Allocating  32 kBytes for hash ... OK\n"},
        {33554432, 2097152, "Allocating  32768 kBytes for hash ... OK\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        Hash h(c.size, 4);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.size;
        EXPECT_EQ(h.maxEntries, c.entries) << c.size;
        EXPECT_EQ(h.indexMask, uint32_t(c.entries - 1)) << c.size;
        // The last slot must exist and start out empty.
        EXPECT_EQ(h.entries[c.entries - 1].flags, 0u);
    }
}

TEST(HashTest, HugeSizesAreCappedWithoutOverflow) {
    constexpr int64_t big = INT64_MAX;
    EXPECT_EQ(ZelkMath::tableEntries(big, 16, big), int64_t(1)
                                                        << 32);  // what a 32-bit key addresses
    // The limit decides here: 12 * 2^20 bytes at 12 bytes each make 2^20 entries. Even a limit of
    // 0 leaves the minimum of 1024.
    EXPECT_EQ(ZelkMath::tableEntries(big, 12, 12 << 20), int64_t(1) << 20);
    EXPECT_EQ(ZelkMath::tableEntries(big, 16, 0), 1024);
    EXPECT_GE(ZelkMath::tableMemoryLimit(), int64_t(1) << 20);
}

// EXPECT_EXIT matches only what the child process writes to standard error, so the child first
// points its standard output there.
TEST(HashDeathTest, RehashAboveTenEndsTheProgram) {
    EXPECT_EXIT(
        {
            dup2(2, 1);  // the message goes to standard output
            Hash h(0, 11);
        },
        testing::ExitedWithCode(1), "Illegal value for maxRehash in Hash::Hash");
}

// z1 & 1023 is 632, so the two results land in slots 632 and 633. The shallower one must not push
// out the deeper one, which is worth more to later probes; equal depth is enough to replace.
TEST(HashTest, ShallowerResultOfTheSamePositionGoesToTheNextSlot) {
    SmallTable t;
    Hash& h = *t.h;
    const uint32_t z1 = 0x12345678, z2 = 0xCAFE;
    TTe deep = entry(z2, 64, 0x85, TT_EXACT, 40, 111);
    TTe shallow = entry(z2, 32, 0x85, TT_LOWER, -7, 222);
    ASSERT_EQ(h.insert(deep, z1, 0), 1);
    ASSERT_EQ(h.insert(shallow, z1, 0), 1);
    EXPECT_EQ(h.entries[z1 & h.indexMask].move, 111u);
    EXPECT_EQ(h.entries[(z1 + 1) & h.indexMask].move, 222u);

    // The first matching slot answers.
    TTe e = probe(z2, 32, 0x85);
    ASSERT_EQ(h.lookup(e, z1), 1);
    EXPECT_EQ(e.score, 40);
    EXPECT_EQ(e.move, 111u);
    EXPECT_EQ(e.flags, deep.flags);

    // At least as deep replaces in place.
    TTe deeper = entry(z2, 64, 0x85, TT_UPPER, 5, 333);
    ASSERT_EQ(h.insert(deeper, z1, 0), 1);
    EXPECT_EQ(h.entries[z1 & h.indexMask].move, 333u);
    EXPECT_EQ(h.insertFree, 2);
    EXPECT_EQ(h.insertDepth, 1);
}

// lookup() still returns 1 when the stored depth is too small, because the move helps with move
// ordering. A caller must therefore look at bound() before using the score, which here keeps its
// old value.
TEST(HashTest, ProbeAskingMoreDepthGetsOnlyTheMove) {
    SmallTable t;
    Hash& h = *t.h;
    TTe stored = entry(99, 64, 0x12, TT_EXACT, 250, 4711, 3);
    h.insert(stored, 7, 0);
    TTe e = probe(99, 65, 0x12);
    e.score = -1;
    ASSERT_EQ(h.lookup(e, 7), 1);
    EXPECT_EQ(e.move, 4711u);
    EXPECT_EQ(e.bound(), TT_NONE);
    EXPECT_EQ(e.depth(), 65);  // the caller's own depth and tag stay
    EXPECT_EQ(e.tag(), 0x12u);
    EXPECT_EQ(e.score, -1);
    EXPECT_EQ(h.foundCount[0], 1);
}

TEST(HashTest, SideCastlingAndEpFileKeepPositionsApart) {
    SmallTable t;
    Hash& h = *t.h;
    const uint32_t tag = 0x80 | 15 << 3 | 4;  // white to move, all rights, ep on the e-file
    TTe stored = entry(5, 16, tag, TT_EXACT, 1, 9);
    h.insert(stored, 42, 0);
    // Each value flips one bit of the tag: the side, two of the castling rights, and two bits of
    // the en passant file. The shift binds tighter than ^, so tag ^ 1u << 3 flips bit 3.
    for (uint32_t other : {tag ^ 0x80u, tag ^ 1u << 3, tag ^ 8u << 3, tag ^ 4u, tag ^ 1u}) {
        TTe e = probe(5, 16, other);
        EXPECT_EQ(h.lookup(e, 42), 0) << other;
    }
    TTe wrongKey = probe(6, 16, tag);
    EXPECT_EQ(h.lookup(wrongKey, 42), 0);
    TTe same = probe(5, 16, tag);
    EXPECT_EQ(h.lookup(same, 42), 1);
}

TEST(HashTest, ReplacementOrderAgeThenShallowest) {
    SmallTable t;
    Hash& h = *t.h;
    // With indexMask 1023 the four slots are 1022, 1023, 0 and 1, holding depths 48, 32, 32 and
    // 64.
    const uint32_t z1 = h.indexMask - 1;  // the probe sequence wraps round the end
    const int depths[4] = {48, 32, 32, 64};
    for (int i = 0; i < 4; ++i) {
        TTe e = entry(100 + i, depths[i], 0, TT_EXACT, 0, i + 1, 5);
        ASSERT_EQ(h.insert(e, z1, 5), 1);
    }
    EXPECT_EQ(h.entries[1].move, 4u);

    // Same age everywhere: the earliest of the shallowest goes.
    TTe forced = entry(200, 16, 0, TT_EXACT, 0, 50, 5);
    // No slot is free or older and no key matches, so one of the two entries of depth 32 must go:
    // slot 1023 comes before slot 0. The new entry is stored although it is shallower than all
    // four.
    ASSERT_EQ(h.insert(forced, z1, 5), 1);
    EXPECT_EQ(h.entries[h.indexMask].move, 50u);
    EXPECT_EQ(h.entries[0].move, 3u);
    EXPECT_EQ(h.insertUnsafe, 1);

    // After an irreversible move at the board every older entry is fair game.
    TTe young = entry(300, 16, 0, TT_EXACT, 0, 60, 6);
    // Age comes before depth: slot 1022 with depth 48 is taken, although slot 1023 now holds depth
    // 16.
    ASSERT_EQ(h.insert(young, z1, 6), 1);
    EXPECT_EQ(h.entries[h.indexMask - 1].move, 60u);
    EXPECT_EQ(h.insertAge, 1);
}

// The start slots lie 7 apart and a probe covers 4, so the fifty entries never compete and each is
// stored. The hit before the clear makes sure that there is a counter to reset.
TEST(HashTest, ClearEmptiesEverySlotAndTheCounters) {
    SmallTable t;
    Hash& h = *t.h;
    for (uint32_t k = 1; k <= 50; ++k) {
        TTe e = entry(k, 16, 0, TT_EXACT, 1, k);
        h.insert(e, k * 7, 0);
    }
    TTe hit = probe(3, 16, 0);
    ASSERT_EQ(h.lookup(hit, 21), 1);
    testing::internal::CaptureStdout();
    h.clear();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Clearing Hash ... OK.\n");
    for (uint32_t k = 1; k <= 50; ++k) {
        TTe e = probe(k, 0, 0);
        EXPECT_EQ(h.lookup(e, k * 7), 0) << k;
    }
    for (int64_t c : h.foundCount) EXPECT_EQ(c, 0);
    EXPECT_EQ(h.insertFree + h.insertDepth + h.insertAge + h.insertUnsafe + h.insertFailed, 0);

    // A clear with nothing stored since may skip the sweep, but one after a store may not.
    testing::internal::CaptureStdout();
    h.clear();
    TTe again = entry(3, 16, 0, TT_EXACT, 1, 3);
    h.insert(again, 21, 0);
    h.clear();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Clearing Hash ... OK.\nClearing Hash ... OK.\n");
    TTe e = probe(3, 0, 0);
    EXPECT_EQ(h.lookup(e, 21), 0);
}

// With no slots to try, both calls must report failure and not touch slot 0.
TEST(HashTest, NoProbesMeansNothingStoredOrFound) {
    SmallTable t(0);
    TTe e = entry(1, 16, 0);
    EXPECT_EQ(t.h->insert(e, 1, 0), 0);
    EXPECT_EQ(t.h->lookup(e, 1), 0);
}

// The last argument is the ply. Storing moves an exact mate score away from zero by the ply, and
// reading moves it back by the reader's ply: -99995 at ply 3 is kept as -99998 and read at ply 5
// as -99993.
TEST(TTContractTest, MateScoresRoundTrip) {
    // Exact mate scores travel relative to the node; bounds are clamped.
    EXPECT_EQ(ttStoredScore(-99995, TT_EXACT, 3), -99998);
    EXPECT_EQ(ttReadScore(-99998, TT_EXACT, 5), -99993);
    EXPECT_EQ(ttStoredScore(99990, TT_EXACT, 4), 99994);
    EXPECT_EQ(ttReadScore(99994, TT_EXACT, 2), 99992);
    // The shift starts beyond 99900 in size: -99901 moves, -99900 does not.
    EXPECT_EQ(ttStoredScore(-99901, TT_EXACT, 1), -99902);
    EXPECT_EQ(ttStoredScore(-99900, TT_EXACT, 7), -99900);
    // Raising an upper bound or lowering a lower bound only weakens it, so the clamped value still
    // holds. In the opposite direction it would claim too much, so those two scores stay as they
    // are.
    EXPECT_EQ(ttStoredScore(-99995, TT_UPPER, 3), -99900);
    EXPECT_EQ(ttStoredScore(99995, TT_LOWER, 3), 99900);
    EXPECT_EQ(ttStoredScore(99995, TT_UPPER, 3), 99995);
    EXPECT_EQ(ttStoredScore(-99995, TT_LOWER, 3), -99995);
    EXPECT_EQ(ttReadScore(99900, TT_LOWER, 9), 99900);
    EXPECT_EQ(ttStoredScore(123, TT_EXACT, 9), 123);
}

// The contract helpers on the real board; its state is put back afterwards.
class TTBoardTest : public testing::Test {
  protected:
    // These initialisers save the state, and b must come first because the others read through it.
    // A test that changes a further board field has to save and restore it here too.
    Board& b = Board::board;
    ColorEnum side = b.sideToMove;
    int ep = b.epSquare, rights = b.castleRights, irrev = b.irreversibleCount;
    uint32_t z1 = b.z1, z2 = b.z2;
    // Runs even when an ASSERT has ended the test early.
    void TearDown() override {
        b.sideToMove = side, b.epSquare = ep, b.castleRights = rights;
        b.irreversibleCount = irrev, b.z1 = z1, b.z2 = z2;
    }
};

// The file takes the low three bits, the rights start at bit 3 and white to move sets 0x80: 15 <<
// 3 | 0x80 = 0xF8. An epSquare of 0 means none, as a8 can never be an en passant square.
TEST_F(TTBoardTest, PositionTagPacksEpFileRightsAndSide) {
    b.sideToMove = WHITE, b.castleRights = 15, b.epSquare = 0;
    EXPECT_EQ(positionTag(b), 0xF8u);
    b.sideToMove = BLACK, b.castleRights = WK_CASTLE | BQ_CASTLE, b.epSquare = E3;
    EXPECT_EQ(positionTag(b), uint32_t(9 << 3 | 4) | TTe::EP_PRESENT);
    b.sideToMove = WHITE, b.castleRights = 0, b.epSquare = H6;
    EXPECT_EQ(positionTag(b), 0x87u | TTe::EP_PRESENT);
    // An a-file square and no square share file 0; the presence bit parts them.
    b.epSquare = A6;
    const uint32_t withEp = positionTag(b);
    b.epSquare = 0;
    EXPECT_NE(withEp, positionTag(b));
}

TEST_F(TTBoardTest, EnPassantOnTheAFileNeverMatchesNoSquare) {
    SmallTable t;
    Hash& h = *t.h;
    b.sideToMove = WHITE, b.castleRights = 0, b.epSquare = A6, b.irreversibleCount = 0;
    b.z1 = 0x1234, b.z2 = 0x5678;
    TTe s = ttStoreEntry(b, 42, 0, 32, TT_EXACT, 0);
    ASSERT_EQ(h.insert(s, b.z1, 0), 1);
    EXPECT_EQ(s.bound(), TT_EXACT);
    b.epSquare = 0;
    // The tag is read from the board at the time of the call, so each change of epSquare needs a
    // new probe entry.
    TTe p = ttProbeEntry(b, 16);
    EXPECT_EQ(h.lookup(p, b.z1), 0);
    b.epSquare = A6;
    TTe q = ttProbeEntry(b, 16);
    ASSERT_EQ(h.lookup(q, b.z1), 1);
    EXPECT_EQ(q.score, 42);
}

TEST_F(TTBoardTest, StoreAndProbeThroughTheHelpers) {
    SmallTable t;
    Hash& h = *t.h;
    b.sideToMove = BLACK, b.castleRights = 5, b.epSquare = 0, b.irreversibleCount = 300;
    b.z1 = 0xABCDEF01, b.z2 = 0x13572468;
    TTe s = ttStoreEntry(b, -99995, 777, 48, TT_EXACT, 3);
    // The age keeps the low eight bits of the count: 300 becomes 44.
    EXPECT_EQ(s.age(), 300 & 0xFF);
    EXPECT_EQ(s.depth(), 48);
    EXPECT_EQ(s.bound(), TT_EXACT);
    EXPECT_EQ(s.tag(), positionTag(b));
    ASSERT_EQ(h.insert(s, b.z1, 300), 1);

    TTe p = ttProbeEntry(b, 32);
    ASSERT_EQ(h.lookup(p, b.z1), 1);
    EXPECT_EQ(p.move, 777u);
    EXPECT_EQ(ttReadScore(p.score, p.bound(), 5), -99993);

    // The null-move cut-off stores its bound unclamped.
    EXPECT_EQ(ttRawEntry(b, 99990, 0, 32, TT_LOWER).score, 99990);

    // Depths beyond the 12-bit field are clamped, never spilling into the age.
    TTe deep = ttProbeEntry(b, 5000);
    EXPECT_EQ(deep.depth(), 4095);
    EXPECT_EQ(deep.age(), 0);
    // A negative depth becomes 0; shifted as it is, it would fill the upper bits of the flags.
    EXPECT_EQ(ttProbeEntry(b, -16).depth(), 0);
}

}  // namespace
