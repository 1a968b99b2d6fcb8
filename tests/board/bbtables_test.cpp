/*
 * Checks the precomputed board tables and the bit scans, mostly against squares worked out by
 * hand; the diagonal tables are also compared with their own entries under a masked index. Every
 * test that reads BBTables calls init() first, so each can run alone and in any order. Squares
 * count from a8 = 0 along the ranks down to h1 = 63, so row 0 is rank 8 and white pawns move
 * towards lower numbers. The last test covers how two hash tables share one memory limit.
 */
#include "board/bbtables.h"

#include <gtest/gtest.h>

#include "board/bitboard.h"

namespace {

U64 sq(std::initializer_list<int> squares) {
    U64 b = 0;
    for (int s : squares) b |= U64(1) << s;
    return b;
}
// Occupancy byte of the given line bits.
int occ(std::initializer_list<int> bits) {
    int o = 0;
    for (int b : bits) o |= 1 << b;
    return o;
}

// LSB() gives the lowest set square number and MSB() the highest: for a8 and d5 (3 * 8 + 3 = 27)
// MSB() is 27. An empty board gives 64, one past the last square.
TEST(BitboardTest, BitScans) {
    EXPECT_EQ(Bitboard(0).MSB(), 64);
    EXPECT_EQ(Bitboard(sq({A8})).MSB(), 0);
    EXPECT_EQ(Bitboard(sq({H1})).MSB(), 63);
    EXPECT_EQ(Bitboard(sq({A8, H1})).LSB(), 0);
    EXPECT_EQ(Bitboard(sq({E4, H1})).LSB(), E4);
    EXPECT_EQ(Bitboard(sq({A8, D5})).MSB(), D5);
}

// Attacks run up to and including the first blocker on each side, while mobility leaves the
// blocker out: a1 with a piece on b1 has mobility 0.
TEST(BBTablesTest, SlidingAttacks) {
    BBTables::init();
    // Rank: blockers on b and g (and e's own bit).
    EXPECT_EQ(BBTables::rank_attacks[E4][occ({1, 4, 6})], sq({B4, C4, D4, F4, G4}));
    EXPECT_EQ(BBTables::rank_attacks[E4][0], BBTables::rankmask[4] & ~sq({E4}));
    EXPECT_EQ(BBTables::file_attacks[A1][0], BBTables::filemask[0] & ~sq({A1}));
    // The diagH8A1 tables serve the lines parallel to a8-h1, the diagH1A8 tables those parallel to
    // a1-h8.
    EXPECT_EQ(BBTables::diagH8A1_attacks[A8][0], sq({B7, C6, D5, E4, F3, G2, H1}));
    EXPECT_EQ(BBTables::diagH1A8_attacks[A1][0], sq({B2, C3, D4, E5, F6, G7, H8}));
    // A corner can be a diagonal of length one, so no occupancy byte may yield an attack there.
    for (int o = 0; o < 256; ++o) {
        EXPECT_EQ(BBTables::diagH8A1_attacks[H8][o], 0u);
        EXPECT_EQ(BBTables::diagH1A8_attacks[A8][o], 0u);
    }
    // File occupancy: bit 0 = rank 1; a blocker on a4 (bit 3).
    EXPECT_EQ(BBTables::file_attacks[A1][occ({0, 3})], sq({A2, A3, A4}));
    EXPECT_EQ(BBTables::rank_mobility[A1][occ({0, 1})], 0);
    EXPECT_EQ(BBTables::rank_mobility[A1][0], 7);
    EXPECT_EQ(BBTables::file_mobility[E4][0], 7);
    EXPECT_EQ(BBTables::diagH8A1_mobility[A8][0], 7);
}

// The occupancy byte of a diagonal is looked up unmasked: the bits above the
// diagonal's length (the next diagonal's squares) must not change any entry.
TEST(BBTablesTest, DiagonalTablesIgnoreBitsAboveTheDiagonal) {
    BBTables::init();
    for (int s = 0; s < 64; ++s) {
        const int r = s >> 3, f = s & 7;
        // Lengths of the two diagonals through the square. For b8, r = 0 and f = 1: lenC = 8 - 1 =
        // 7 (b8 to h2) and lenAC = 8 - 6 = 2 (b8 and a7), so the masks below are 127 and 3.
        const int lenC = 8 - (r > f ? r - f : f - r),
                  lenAC = 8 - (r + f > 7 ? r + f - 7 : 7 - r - f);
        for (int o = 0; o < 256; ++o) {
            const int c = o & ((1 << lenC) - 1), a = o & ((1 << lenAC) - 1);
            ASSERT_EQ(BBTables::diagH8A1_attacks[s][o], BBTables::diagH8A1_attacks[s][c])
                << s << " " << o;
            ASSERT_EQ(BBTables::diagH8A1_mobility[s][o], BBTables::diagH8A1_mobility[s][c])
                << s << " " << o;
            ASSERT_EQ(BBTables::diagH1A8_attacks[s][o], BBTables::diagH1A8_attacks[s][a])
                << s << " " << o;
            ASSERT_EQ(BBTables::diagH1A8_mobility[s][o], BBTables::diagH1A8_mobility[s][a])
                << s << " " << o;
        }
    }
}

// Edge squares show that no step wraps round the board: a2 captures on b3 and not on the h-file.
// White has no rank beyond d8, while black's entry for d8 is still filled.
TEST(BBTablesTest, LeaperAndPawnTables) {
    BBTables::init();
    EXPECT_EQ(BBTables::whitePawnCaps[A2], sq({B3}));
    EXPECT_EQ(BBTables::blackPawnCaps[H7], sq({G6}));
    EXPECT_EQ(BBTables::whitePawnCaps[D8], 0u);
    EXPECT_EQ(BBTables::blackPawnCaps[D8], sq({C7, E7}));
    EXPECT_EQ(BBTables::knight_attacks[A8], sq({B6, C7}));
    EXPECT_EQ(BBTables::knight_attacks[E4], sq({D6, F6, C5, G5, C3, G3, D2, F2}));
    EXPECT_EQ(BBTables::king_attacks[H1], sq({G1, G2, H2}));
    EXPECT_EQ(popCount(BBTables::king_attacks[E4]), 8);
    U64 ab = BBTables::filemask[0] | BBTables::filemask[1];
    // The mask takes the pawn's own file and its neighbours on the ranks ahead: for a2 that is
    // files a and b without rows 6 and 7, which are ranks 2 and 1.
    EXPECT_EQ(BBTables::w_ppawn_mask[A2], ab & ~(BBTables::rankmask[6] | BBTables::rankmask[7]));
    U64 gh = BBTables::filemask[6] | BBTables::filemask[7];
    EXPECT_EQ(BBTables::b_ppawn_mask[H7], gh & ~(BBTables::rankmask[0] | BBTables::rankmask[1]));
}

TEST(BBTablesTest, Geometry) {
    BBTables::init();
    // dir is 1 along a rank, 2 along a file, 3 parallel to a1-h8, 4 parallel to a8-h1, and 0 when
    // the squares share no line or are equal.
    struct Case {
        int a, b, dir;
    };
    for (Case c : {Case{E1, E8, 2},
                   {A1, H8, 3},
                   {A8, H1, 4},
                   {A8, F6, 0},
                   {H8, A6, 0},
                   {A1, H1, 1},
                   {E4, E4, 0},
                   {H1, A8, 4},
                   {B1, H7, 3}}) {
        EXPECT_EQ(BBTables::direction[c.a][c.b], c.dir) << c.a << "-" << c.b;
        EXPECT_EQ(BBTables::direction[c.b][c.a], c.dir);
    }
    EXPECT_EQ(BBTables::squaresBetween[A8][F6], 0u);
    EXPECT_EQ(BBTables::squaresBetween[A1][H8], sq({B2, C3, D4, E5, F6, G7}));
    EXPECT_EQ(BBTables::squaresBetween[H8][A1], sq({B2, C3, D4, E5, F6, G7}));
    EXPECT_EQ(BBTables::squaresBetween[E1][E3], sq({E2}));
    // The distance is the larger of the file and rank steps: e4 to f6 is max(1, 2) = 2.
    EXPECT_EQ(BBTables::dist[A1][H8], 7);
    EXPECT_EQ(BBTables::dist[E4][F6], 2);
    EXPECT_TRUE(BBTables::whiteSquares & sq({A8, H1}));
    EXPECT_FALSE(BBTables::whiteSquares & sq({B8, A1}));
    EXPECT_EQ(popCount(BBTables::whiteSquares), 32);
    EXPECT_EQ(BBTables::alldiag_mask[A8], sq({A8, B7, C6, D5, E4, F3, G2, H1}));
}

TEST(BBTablesTest, BitScanTables) {
    BBTables::init();
    struct Case {
        int v, msb, lsb;
    };
    // Zero has no bit to find, so both tables hold 255 there, outside the valid range 0 to 15.
    for (Case c : {Case{1, 0, 0}, {0x8000, 15, 15}, {6, 2, 1}, {0, 255, 255}, {0xFFFF, 15, 0}}) {
        EXPECT_EQ(BBTables::msb16[c.v], c.msb) << c.v;
        EXPECT_EQ(BBTables::lsb16[c.v], c.lsb) << c.v;
    }
    EXPECT_EQ(BBTables::bitCountForByte[255], 8);
    EXPECT_EQ(BBTables::bitCountForByte[0x11], 2);
}

}  // namespace

#include "board/zelkmath.h"

namespace {

// The two hash tables together stay within the memory limit, in proportion.
TEST(ZelkMathTest, TableSizesAreCappedTogether) {
    // Sizes that fit, even exactly, pass unchanged. Otherwise both shrink by one factor: 30 G + 10
    // G against 8 G leaves a fifth of each, 6 G and 2 G. A negative size counts as 0, and 2^60
    // must survive the scaling although 2^60 times the limit does not fit in 64 bits.
    struct Case {
        int64_t hash, pawn, limit, hashOut, pawnOut;
        bool capped;
    };
    const int64_t G = int64_t(1) << 30;
    const Case cases[] = {
        {20000000, 4000000, 12 * G, 20000000, 4000000, false},
        {12 * G, 0, 12 * G, 12 * G, 0, false},
        {12 * G, 12 * G, 12 * G, 6 * G, 6 * G, true},
        {30 * G, 10 * G, 8 * G, 6 * G, 2 * G, true},
        {int64_t(1) << 60, int64_t(1) << 60, 4 * G, 2 * G, 2 * G, true},
        {-5, 100, 50, 0, 50, true},
    };
    for (const Case& c : cases) {
        // capTableSizes() writes the new sizes back into its first two arguments, hence the
        // copies.
        int64_t h = c.hash, p = c.pawn;
        EXPECT_EQ(ZelkMath::capTableSizes(h, p, c.limit), c.capped) << c.hash << " " << c.pawn;
        EXPECT_EQ(h, c.hashOut) << c.hash << " " << c.pawn;
        EXPECT_EQ(p, c.pawnOut) << c.hash << " " << c.pawn;
        EXPECT_LE(h + p, c.limit);
    }
}

}  // namespace
