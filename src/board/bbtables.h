#pragma once
#include "board/types.h"

// Rotated-layout bit of each square (the board's data model).
extern const int _rot90C_bitIndex[64];
extern const int _rot45C_bitIndex[64];
extern const int _rot45AC_bitIndex[64];

// Occupancy extraction for the rotated look-ups.
extern const int _shiftRank[64];
extern const int _shiftIndexDiag[64];

// 10x12 mailbox and step lists.
extern const int _mailbox[120];
extern const int _mailbox_address[64];
extern const int _knight_moves[8];
extern const int _king_moves[8];

// Per-file "no pawn" flag bits of a pawn-hash entry.
extern const unsigned bit_lookup_hopwh[8];
extern const unsigned bit_lookup_hopbl[8];

// Precomputed tables, filled once by init() at start-up.
class BBTables {
  public:
    static void init();
    static bool initialized;

    // Masks.
    static U64 bbmask[64];
    static U64 filemask[8];
    static U64 rankmask[8];  // by row, 0 = rank 8
    static U64 filerank_mask[64];
    static U64 bbmask90C[64], bbmask45C[64], bbmask45AC[64];

    // Leapers.
    static U64 whitePawnCaps[64];
    static U64 blackPawnCaps[64];
    static U64 knight_attacks[64];
    static U64 king_attacks[64];

    // Sliders, indexed by square and line occupancy.
    static U64 rank_attacks[64][256];
    static U64 file_attacks[64][256];
    static U64 diagH8A1_attacks[64][256];
    static U64 diagH1A8_attacks[64][256];
    static int rank_mobility[64][256];
    static int file_mobility[64][256];
    static int diagH8A1_mobility[64][256];
    static int diagH1A8_mobility[64][256];
    static U64 alldiag_mask[64];
    // The occupancy byte of each square's diagonals in the 45-degree
    // layouts: the shift by square (the diagonal tables ignore the bits above
    // the diagonal's length, so the byte needs no mask).
    static unsigned char diag45CShift[64];
    static unsigned char diag45ACShift[64];

    // Bit counting and scanning.
    static unsigned char bitCountForByte[256];
    static int msb16[65536];
    static int lsb16[65536];

    // Geometry.
    static int direction[64][64];  // 1 rank, 2 file, 3 a1-h8 diagonal, 4 a8-h1 diagonal
    static U64 squaresBetween[64][64];
    static U64 whiteSquares;
    static U64 w_ppawn_mask[64];
    static U64 b_ppawn_mask[64];
    static int dist[64][64];

    // Named squares sets.
    static U64 bbmaskF1G1, bbmaskF8G8, bbmaskB1C1D1, bbmaskB8C8D8;
    static U64 bbmaskABCDEFG, bbmaskBCDEFGH;
    static U64 bbmaskA1B1A2B2, bbmaskA8B8A7B7, bbmaskG1H1G2H2, bbmaskG8H8G7H7;

    // Number of set bits.
    static int bitCount(U64 b) { return __builtin_popcountll(b); }
};
