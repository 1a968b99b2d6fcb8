#pragma once
#include <cstdint>

using U64 = uint64_t;

// Colours; the other colour of c is c ^ 3.
enum ColorEnum : int { NOCOLOR = 0, BLACK = 1, WHITE = 2 };
constexpr int opponent(int c) { return c ^ 3; }

// Piece codes, the same for both colours.
enum PieceCode : int {
    NOPIECE = 0,
    PAWN_P = 1,
    KNIGHT = 2,
    BISHOP = 3,
    ROOK = 4,
    QUEEN = 5,
    KING = 6
};

// Castling-right bits.
enum CastleBits : int { WK_CASTLE = 1, WQ_CASTLE = 2, BK_CASTLE = 4, BQ_CASTLE = 8 };

// Squares: a8 = 0 ... h1 = 63; row 0 is rank 8.
// clang-format off
enum Square : int {
    A8, B8, C8, D8, E8, F8, G8, H8,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A1, B1, C1, D1, E1, F1, G1, H1
};
// clang-format on
constexpr int rowOf(int sq) { return sq >> 3; }
constexpr int fileOf(int sq) { return sq & 7; }

inline constexpr int _piece_val[8] = {0, 100, 325, 325, 500, 950, 10000, 0};
inline constexpr int _piece_set_bit_mask[8] = {0, 1, 2, 4, 8, 16, 0, 0};
inline constexpr int _piece_clear_bit_mask[8] = {0, 254, 253, 251, 247, 239, 0, 0};

// Capacities of the per-ply and per-game arrays.
constexpr int MAX_PLY = 512;  // move stacks of the search
// The fifty-move rule ends every game within 11,898 plies; the record holds
// that many game plies and a full search on top of them.
constexpr int MAX_GAME_PLY = 12000;
constexpr int GAME_RECORD_SIZE = MAX_GAME_PLY + MAX_PLY;

// Pseudo-legal moves of one side at most, for the material a set-up accepts
// (at most 8 pawns, promoted pieces no more than missing pawns): king with
// castling 10, nine queens 27 each, two rooks 14, two bishops 13, two knights 8.
constexpr int MAX_PSEUDO_MOVES = 10 + 9 * 27 + 2 * 14 + 2 * 13 + 2 * 8;
constexpr int MAX_MOVES = 324;  // one move list
static_assert(MAX_MOVES >= MAX_PSEUDO_MOVES, "a move list must hold every position's moves");

// The null move toggles z1 with this constant.
constexpr uint32_t NULL_MOVE_KEY = 0xCCAFFECC;
