/*
 * Builds the look-up tables for attack tests and move checks: square masks, leaper attacks, slider
 * attacks by line occupancy, line geometry and pawn fronts. Squares run from 0 (a8) to 63 (h1),
 * row by row. The rotated layouts renumber the squares so that the bits of a file or diagonal lie
 * next to each other; the occupancy byte of that line then indexes the slider tables. init() fills
 * the tables once, single-square masks first because later steps are built from them, and has to
 * run before a look-up means anything.
 */
#include "board/bbtables.h"

#include <cstdlib>
#include <iostream>

// clang-format off
const int _rot90C_bitIndex[64] = {
     7, 15, 23, 31, 39, 47, 55, 63,
     6, 14, 22, 30, 38, 46, 54, 62,
     5, 13, 21, 29, 37, 45, 53, 61,
     4, 12, 20, 28, 36, 44, 52, 60,
     3, 11, 19, 27, 35, 43, 51, 59,
     2, 10, 18, 26, 34, 42, 50, 58,
     1,  9, 17, 25, 33, 41, 49, 57,
     0,  8, 16, 24, 32, 40, 48, 56};

// Bits along each diagonal of step 9 are consecutive: squares 1, 10, 19 and 28 have bits 21, 22,
// 23 and 24.
const int _rot45C_bitIndex[64] = {
    28, 21, 15, 10,  6,  3,  1,  0,
    36, 29, 22, 16, 11,  7,  4,  2,
    43, 37, 30, 23, 17, 12,  8,  5,
    49, 44, 38, 31, 24, 18, 13,  9,
    54, 50, 45, 39, 32, 25, 19, 14,
    58, 55, 51, 46, 40, 33, 26, 20,
    61, 59, 56, 52, 47, 41, 34, 27,
    63, 62, 60, 57, 53, 48, 42, 35};

// The same for the diagonals of step 7, counted from their lower left end: squares 56, 49 and 42
// have bits 28, 29 and 30.
const int _rot45AC_bitIndex[64] = {
     0,  2,  5,  9, 14, 20, 27, 35,
     1,  4,  8, 13, 19, 26, 34, 42,
     3,  7, 12, 18, 25, 33, 41, 48,
     6, 11, 17, 24, 32, 40, 47, 53,
    10, 16, 23, 31, 39, 46, 52, 57,
    15, 22, 30, 38, 45, 51, 56, 60,
    21, 29, 37, 44, 50, 55, 59, 62,
    28, 36, 43, 49, 54, 58, 61, 63};

const int _shiftRank[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,  8,  8,  8,  8,  8,  8,  8,  8,
    16, 16, 16, 16, 16, 16, 16, 16, 24, 24, 24, 24, 24, 24, 24, 24,
    32, 32, 32, 32, 32, 32, 32, 32, 40, 40, 40, 40, 40, 40, 40, 40,
    48, 48, 48, 48, 48, 48, 48, 48, 56, 56, 56, 56, 56, 56, 56, 56};

// Indexed by a bit of a 45-degree layout, not by a square, and gives the first bit of its
// diagonal: bits 28 to 35 all give 28.
const int _shiftIndexDiag[64] = {
     0,  1,  1,  3,  3,  3,  6,  6,  6,  6, 10, 10, 10, 10, 10, 15,
    15, 15, 15, 15, 15, 21, 21, 21, 21, 21, 21, 21, 28, 28, 28, 28,
    28, 28, 28, 28, 36, 36, 36, 36, 36, 36, 36, 43, 43, 43, 43, 43,
    43, 49, 49, 49, 49, 49, 54, 54, 54, 54, 58, 58, 58, 61, 61, 63};

// The border of -1 catches steps that leave the board. Knight steps reach two rows away, hence two
// border rows above and below; at the sides one column is enough, as a jump from 28 (h8) by 12
// lands on 40, again a border cell.
const int _mailbox[120] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1,  0,  1,  2,  3,  4,  5,  6,  7, -1,
    -1,  8,  9, 10, 11, 12, 13, 14, 15, -1,
    -1, 16, 17, 18, 19, 20, 21, 22, 23, -1,
    -1, 24, 25, 26, 27, 28, 29, 30, 31, -1,
    -1, 32, 33, 34, 35, 36, 37, 38, 39, -1,
    -1, 40, 41, 42, 43, 44, 45, 46, 47, -1,
    -1, 48, 49, 50, 51, 52, 53, 54, 55, -1,
    -1, 56, 57, 58, 59, 60, 61, 62, 63, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

const int _mailbox_address[64] = {
    21, 22, 23, 24, 25, 26, 27, 28,
    31, 32, 33, 34, 35, 36, 37, 38,
    41, 42, 43, 44, 45, 46, 47, 48,
    51, 52, 53, 54, 55, 56, 57, 58,
    61, 62, 63, 64, 65, 66, 67, 68,
    71, 72, 73, 74, 75, 76, 77, 78,
    81, 82, 83, 84, 85, 86, 87, 88,
    91, 92, 93, 94, 95, 96, 97, 98};
// clang-format on

const int _knight_moves[8] = {-21, -19, -12, -8, 21, 19, 12, 8};
const int _king_moves[8] = {-11, -10, -9, -1, 11, 10, 9, 1};
// File f has bit 16 + f here and bit 24 + f in the next table, so both sets fit into one 32-bit
// word without overlapping.
const unsigned bit_lookup_hopwh[8] = {1u << 16, 1u << 17, 1u << 18, 1u << 19,
                                      1u << 20, 1u << 21, 1u << 22, 1u << 23};
const unsigned bit_lookup_hopbl[8] = {1u << 24, 1u << 25, 1u << 26, 1u << 27,
                                      1u << 28, 1u << 29, 1u << 30, 1u << 31};

bool BBTables::initialized = false;
U64 BBTables::bbmask[64];
U64 BBTables::filemask[8];
U64 BBTables::rankmask[8];
U64 BBTables::filerank_mask[64];
U64 BBTables::bbmask90C[64];
U64 BBTables::bbmask45C[64];
U64 BBTables::bbmask45AC[64];
U64 BBTables::whitePawnCaps[64];
U64 BBTables::blackPawnCaps[64];
U64 BBTables::knight_attacks[64];
U64 BBTables::king_attacks[64];
U64 BBTables::rank_attacks[64][256];
U64 BBTables::file_attacks[64][256];
U64 BBTables::diagH8A1_attacks[64][256];
U64 BBTables::diagH1A8_attacks[64][256];
int BBTables::rank_mobility[64][256];
int BBTables::file_mobility[64][256];
int BBTables::diagH8A1_mobility[64][256];
int BBTables::diagH1A8_mobility[64][256];
U64 BBTables::alldiag_mask[64];
unsigned char BBTables::diag45CShift[64];
unsigned char BBTables::diag45ACShift[64];
unsigned char BBTables::bitCountForByte[256];
int BBTables::msb16[65536];
int BBTables::lsb16[65536];
int BBTables::direction[64][64];
U64 BBTables::squaresBetween[64][64];
U64 BBTables::whiteSquares;
U64 BBTables::w_ppawn_mask[64];
U64 BBTables::b_ppawn_mask[64];
int BBTables::dist[64][64];
U64 BBTables::bbmaskF1G1, BBTables::bbmaskF8G8, BBTables::bbmaskB1C1D1, BBTables::bbmaskB8C8D8;
U64 BBTables::bbmaskABCDEFG, BBTables::bbmaskBCDEFGH;
U64 BBTables::bbmaskA1B1A2B2, BBTables::bbmaskA8B8A7B7, BBTables::bbmaskG1H1G2H2,
    BBTables::bbmaskG8H8G7H7;

namespace {

bool onBoard(int row, int file) { return row >= 0 && row < 8 && file >= 0 && file < 8; }

// Walks from (row, file) by (dr, df) until the first occupied square (included).
// occupied(r, f) tells whether a square holds a piece.
template <class Occ>
void walk(int row, int file, int dr, int df, Occ occupied, U64& attacks, int& mobility) {
    // Row and file are stepped apart, so a ray ends at the edge instead of wrapping into the next
    // row. The start square is never included.
    for (int r = row + dr, f = file + df; onBoard(r, f); r += dr, f += df) {
        attacks |= U64(1) << (8 * r + f);
        if (occupied(r, f)) return;
        ++mobility;
    }
}

// Precomputes each square with each of the 256 occupancy bytes. For square 36 with rank byte 68
// (files 2 and 6 occupied) the walks give attacks 34, 35, 37 and 38, and mobility 2, as blockers
// are attacked but not counted.
void initSliders() {
    for (int s = 0; s < 64; ++s) {
        int row = rowOf(s), file = fileOf(s);
        for (int o = 0; o < 256; ++o) {
            auto bit = [o](int b) { return ((o >> b) & 1) != 0; };
            U64 a = 0;
            int m = 0;
            auto rankOcc = [&](int, int f) { return bit(f); };
            walk(row, file, 0, -1, rankOcc, a, m);
            walk(row, file, 0, 1, rankOcc, a, m);
            BBTables::rank_attacks[s][o] = a;
            BBTables::rank_mobility[s][o] = m;

            a = 0, m = 0;
            // The turned layout puts row 7 in the lowest bit of a file's byte, so row r is bit 7 -
            // r.
            auto fileOcc = [&](int r, int) { return bit(7 - r); };
            walk(row, file, -1, 0, fileOcc, a, m);
            walk(row, file, 1, 0, fileOcc, a, m);
            BBTables::file_attacks[s][o] = a;
            BBTables::file_mobility[s][o] = m;

            a = 0, m = 0;
            // The smaller of row and file counts the steps from the diagonal's upper left end,
            // which is the bit order of the 45C layout. Bits beyond a short diagonal are never
            // asked for.
            auto h8a1Occ = [&](int r, int f) { return bit(r < f ? r : f); };
            walk(row, file, -1, -1, h8a1Occ, a, m);  // by -9
            walk(row, file, 1, 1, h8a1Occ, a, m);    // by +9
            BBTables::diagH8A1_attacks[s][o] = a;
            BBTables::diagH8A1_mobility[s][o] = m;

            a = 0, m = 0;
            // Counted from the lower left end, to match the 45AC layout: square 49 (row 6, file 1)
            // is bit 1.
            auto h1a8Occ = [&](int r, int f) { return bit(7 - r < f ? 7 - r : f); };
            walk(row, file, 1, -1, h1a8Occ, a, m);  // by +7
            walk(row, file, -1, 1, h1a8Occ, a, m);  // by -7
            BBTables::diagH1A8_attacks[s][o] = a;
            BBTables::diagH1A8_mobility[s][o] = m;
        }
    }
}

}  // namespace

void BBTables::init() {
    if (initialized) return;
    std::cout << "#Initializing tables ..." << std::endl;

    for (int f = 0; f < 8; ++f) {
        filemask[f] = rankmask[f] = 0;
    }
    for (int s = 0; s < 64; ++s) {
        bbmask[s] = U64(1) << s;
        filemask[fileOf(s)] |= bbmask[s];
        rankmask[rowOf(s)] |= bbmask[s];
    }
    for (int s = 0; s < 64; ++s) filerank_mask[s] = rankmask[rowOf(s)] | filemask[fileOf(s)];
    for (int s = 0; s < 64; ++s) {
        // Square 10 has bit 22 in the 45C layout, and its diagonal starts at bit 21, so its shift
        // is 21.
        const int c = _rot45C_bitIndex[s], a = _rot45AC_bitIndex[s];
        diag45CShift[s] = static_cast<unsigned char>(_shiftIndexDiag[c]);
        diag45ACShift[s] = static_cast<unsigned char>(_shiftIndexDiag[a]);
    }

    bbmaskF1G1 = bbmask[F1] | bbmask[G1];
    bbmaskF8G8 = bbmask[F8] | bbmask[G8];
    bbmaskB1C1D1 = bbmask[B1] | bbmask[C1] | bbmask[D1];
    bbmaskB8C8D8 = bbmask[B8] | bbmask[C8] | bbmask[D8];
    bbmaskABCDEFG = ~filemask[7];
    bbmaskBCDEFGH = ~filemask[0];
    bbmaskA1B1A2B2 = bbmask[A1] | bbmask[B1] | bbmask[A2] | bbmask[B2];
    bbmaskA8B8A7B7 = bbmask[A8] | bbmask[B8] | bbmask[A7] | bbmask[B7];
    bbmaskG1H1G2H2 = bbmask[G1] | bbmask[H1] | bbmask[G2] | bbmask[H2];
    bbmaskG8H8G7H7 = bbmask[G8] | bbmask[H8] | bbmask[G7] | bbmask[H7];

    for (int s = 0; s < 64; ++s) {
        bbmask90C[s] = bbmask[_rot90C_bitIndex[s]];
        bbmask45C[s] = bbmask[_rot45C_bitIndex[s]];
        bbmask45AC[s] = bbmask[_rot45AC_bitIndex[s]];
    }

    for (int s = 0; s < 64; ++s) {
        int row = rowOf(s), file = fileOf(s);
        whitePawnCaps[s] = blackPawnCaps[s] = 0;
        if (row > 0) {
            // The file tests stop wrap-around: from 32 (a4), 32 - 9 would be 23 (h6).
            if (file > 0) whitePawnCaps[s] |= bbmask[s - 9];
            if (file < 7) whitePawnCaps[s] |= bbmask[s - 7];
        }
        if (row < 7) {
            if (file > 0) blackPawnCaps[s] |= bbmask[s + 7];
            if (file < 7) blackPawnCaps[s] |= bbmask[s + 9];
        }
    }

    for (int s = 0; s < 64; ++s) {
        knight_attacks[s] = king_attacks[s] = 0;
        for (int i = 0; i < 8; ++i) {
            int t = _mailbox[_mailbox_address[s] + _knight_moves[i]];
            if (t != -1) knight_attacks[s] |= bbmask[t];
            t = _mailbox[_mailbox_address[s] + _king_moves[i]];
            if (t != -1) king_attacks[s] |= bbmask[t];
        }
    }

    initSliders();
    // With occupancy 0 the rays run to the edge, so this gives whole diagonals and must follow
    // initSliders(); the square itself is added, since rays leave it out.
    for (int s = 0; s < 64; ++s)
        alldiag_mask[s] = diagH8A1_attacks[s][0] | diagH1A8_attacks[s][0] | bbmask[s];

    for (int i = 0; i < 256; ++i)
        bitCountForByte[i] = static_cast<unsigned char>(__builtin_popcount(i));
    // Zero has no set bit; 255 marks it, and the loop starts at 1 because the scan builtins are
    // undefined for 0.
    msb16[0] = lsb16[0] = 255;
    for (int v = 1; v < 65536; ++v) {
        msb16[v] = 31 - __builtin_clz(v);
        lsb16[v] = __builtin_ctz(v);
    }

    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            // From 36, square 29 gives dr -1 and df 1, type 3; square 27 gives -1 and -1, type 4.
            // Equal or unaligned squares keep 0.
            int dr = rowOf(b) - rowOf(a), df = fileOf(b) - fileOf(a);
            int d = 0;
            if (a != b) {
                if (dr == 0)
                    d = 1;
                else if (df == 0)
                    d = 2;
                else if (dr == -df)
                    d = 3;  // same file + row: step 7
                else if (dr == df)
                    d = 4;  // same file - row: step 9
            }
            direction[a][b] = d;
            dist[a][b] = std::abs(dr) > std::abs(df) ? std::abs(dr) : std::abs(df);
        }
    }
    static const int step[5] = {0, 1, 8, 7, 9};
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            U64 between = 0;
            if (int d = direction[a][b]) {
                int lo = a < b ? a : b, hi = a < b ? b : a;
                // Both ends are left out and the order of a and b does not matter: 36 and 60 give
                // 44 and 52. Neighbours and unaligned pairs both give the empty set, so direction
                // has to tell them apart.
                for (int s = lo + step[d]; s < hi; s += step[d]) between |= bbmask[s];
            }
            squaresBetween[a][b] = between;
        }
    }

    whiteSquares = 0;
    for (int s = 0; s < 64; ++s)
        if (((rowOf(s) + fileOf(s)) & 1) == 0) whiteSquares |= bbmask[s];

    for (int s = 0; s < 64; ++s) {
        w_ppawn_mask[s] = b_ppawn_mask[s] = 0;
        for (int t = 0; t < 64; ++t) {
            // Keeps the own and neighbouring files: for 36 (e4) White's mask is files d to f on
            // rows 0 to 3, 12 squares from which a black pawn could block or capture on the way.
            if (std::abs(fileOf(t) - fileOf(s)) > 1) continue;
            if (rowOf(t) < rowOf(s)) w_ppawn_mask[s] |= bbmask[t];
            if (rowOf(t) > rowOf(s)) b_ppawn_mask[s] |= bbmask[t];
        }
    }

    initialized = true;
    std::cout << "#Tables ready." << std::endl;
}
