/*
 * Pins the random numbers behind the position keys and the way keys are built from them. A second
 * copy of the generator gives the expected draws, which are compared with the tables of the global
 * board's two hash tables; later tests take those tables as given and XOR them by hand. Any change
 * to the seeds, the draw order or the piece codes changes the keys and shows up here. Both table
 * pointers of the board must be set before these tests run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/board.h"
#include "board/hash.h"
#include "board/phash.h"

namespace {

// The key generator written out again, from its seeds.
std::vector<uint32_t> referenceDraws(int n) {
    uint32_t x = 0x12341234, y = 0xAFFEFADE;
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i) {
        // Two multiply-with-carry generators: the low half is multiplied and the high half added
        // as carry. First draw: 18000 * 0x1234 + 0x1234 ends in 0xFA74, and y ends in 0x14B0,
        // which gives 0xFA7414B0.
        x = 18000u * (x & 0xFFFFu) + (x >> 16);
        y = 30903u * (y & 0xFFFFu) + (y >> 16);
        v.push_back((x << 16) + (y & 0xFFFFu));
    }
    return v;
}

// A ByteBoard from 64 characters, a8 first: upper case white, lower case black.
ByteBoard byteBoard(const char* squares) {
    ByteBoard bb;
    for (int s = 0; s < 64; ++s) {
        // A piece code is the letter's position in pieceChar. The search starts at 1 because code
        // 0 means no piece, and | 0x20 turns a letter into lower case.
        const char* p = std::strchr(Board::pieceChar + 1, squares[s] | 0x20);
        if (squares[s] == '.' || !p) continue;
        bb.pieces[s] = static_cast<unsigned char>(p - Board::pieceChar);
        bb.colors[s] = squares[s] < 'a' ? WHITE : BLACK;
    }
    return bb;
}

const char* const startSquares = "rnbqkbnrpppppppp................................PPPPPPPPRNBQKBNR";

TEST(KeysTest, TablesFollowTheFixedDrawOrder) {
    const std::vector<uint32_t> d = referenceDraws(2048);
    const Hash& h = *Board::board.hashTable;
    const PHash& p = *Board::board.pawnHashTable;

    // The landmarks, and a literal so that both statements cannot drift together.
    EXPECT_EQ(d[0], 0xFA7414B0u);
    EXPECT_EQ(h.z1_white[0][A8], d[0]);
    EXPECT_EQ(h.z2_black[0][A8], d[3]);
    EXPECT_EQ(h.z1_white[1][A8], d[4]);
    EXPECT_EQ(p.zp1_white[A8], d[1792]);

    for (int sq = 0; sq < 64; ++sq) {
        // Code 0 uses up draws as well, although it is no piece; leaving it out would shift every
        // later number. Each square takes 7 * 4 = 28 draws, so the 64 squares take 1792 and the
        // pawn tables begin there.
        for (int pc = 0; pc < 7; ++pc) {
            int i = 4 * (7 * sq + pc);
            ASSERT_EQ(h.z1_white[pc][sq], d[i]) << sq << " " << pc;
            ASSERT_EQ(h.z1_black[pc][sq], d[i + 1]) << sq << " " << pc;
            ASSERT_EQ(h.z2_white[pc][sq], d[i + 2]) << sq << " " << pc;
            ASSERT_EQ(h.z2_black[pc][sq], d[i + 3]) << sq << " " << pc;
        }
        int i = 1792 + 4 * sq;
        ASSERT_EQ(p.zp1_white[sq], d[i]) << sq;
        ASSERT_EQ(p.zp1_black[sq], d[i + 1]) << sq;
        ASSERT_EQ(p.zp2_white[sq], d[i + 2]) << sq;
        ASSERT_EQ(p.zp2_black[sq], d[i + 3]) << sq;
    }
}

TEST(KeysTest, InitialPositionKeysAreTheXorOfItsPieces) {
    const Hash& h = *Board::board.hashTable;
    const PHash& p = *Board::board.pawnHashTable;
    uint32_t z1 = 0, z2 = 0, zp1 = 0, zp2 = 0;
    ByteBoard ref = byteBoard(startSquares);
    for (int s = 0; s < 64; ++s) {
        int pc = ref.pieces[s];
        // Row 0 of the tables holds real numbers, so an empty square must be skipped or it would
        // change the key.
        if (!pc) continue;
        bool white = ref.colors[s] == WHITE;
        z1 ^= white ? h.z1_white[pc][s] : h.z1_black[pc][s];
        z2 ^= white ? h.z2_white[pc][s] : h.z2_black[pc][s];
        if (pc == PAWN_P) {
            zp1 ^= white ? p.zp1_white[s] : p.zp1_black[s];
            zp2 ^= white ? p.zp2_white[s] : p.zp2_black[s];
        }
    }
    ByteBoard bb;
    testing::internal::CaptureStdout();
    // Sets up the global board, which keeps this position after the test; the capture only keeps
    // its output out of the log.
    Board::board.loadInitialPosition(bb);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Board::board.z1, z1);
    EXPECT_EQ(Board::board.z2, z2);
    EXPECT_EQ(Board::board.zp1, zp1);
    EXPECT_EQ(Board::board.zp2, zp2);
    EXPECT_NE(z1, z2);
    EXPECT_NE(zp1, zp2);
}

// The pawn keys must stay equal when the other pieces vanish, so that positions with the same
// pawns share one pawn hash entry.
TEST(KeysTest, PawnKeysSeeOnlyPawnsAndColourTwoIsWhite) {
    const Hash& h = *Board::board.hashTable;
    const PHash& p = *Board::board.pawnHashTable;
    ByteBoard full = byteBoard(startSquares);
    ByteBoard pawns = byteBoard("........pppppppp................................PPPPPPPP........");
    EXPECT_EQ(p.zp1_value(full.pieces, full.colors), p.zp1_value(pawns.pieces, pawns.colors));
    EXPECT_EQ(p.zp2_value(full.pieces, full.colors), p.zp2_value(pawns.pieces, pawns.colors));
    EXPECT_NE(h.z1_value(full.pieces, full.colors), h.z1_value(pawns.pieces, pawns.colors));

    // No pieces at all: every key is empty.
    ByteBoard empty;
    EXPECT_EQ(h.z1_value(empty.pieces, empty.colors), 0u);
    EXPECT_EQ(p.zp2_value(empty.pieces, empty.colors), 0u);

    // Any colour byte other than 2 counts as black; codes beyond the king are no piece.
    ByteBoard odd;
    odd.pieces[E4] = KNIGHT, odd.colors[E4] = 0;
    odd.pieces[D4] = PAWN_P, odd.colors[D4] = 7;
    // The tables are checked for codes 0 to 6 only, so code 9 must be passed over and never used
    // as an index.
    odd.pieces[C4] = 9, odd.colors[C4] = WHITE;
    EXPECT_EQ(h.z1_value(odd.pieces, odd.colors), h.z1_black[KNIGHT][E4] ^ h.z1_black[PAWN_P][D4]);
    EXPECT_EQ(h.z2_value(odd.pieces, odd.colors), h.z2_black[KNIGHT][E4] ^ h.z2_black[PAWN_P][D4]);
    EXPECT_EQ(p.zp1_value(odd.pieces, odd.colors), p.zp1_black[D4]);
}

}  // namespace
