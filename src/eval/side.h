#pragma once
#include <cstdint>

#include "board/bbtables.h"
#include "board/bitboard.h"
#include "board/board.h"
#include "board/phash.h"

// One colour's view of a read-only board, so that each evaluation rule is
// written once. "Relative" squares are mirrored top to bottom for Black:
// relative row 0 is always the promotion rank, 1 the seventh.
template <int C>
struct Side {
    static constexpr int Them = C ^ 3;
    static constexpr int sign = C == WHITE ? 1 : -1;
    static constexpr int castleMask =
        C == WHITE ? (WK_CASTLE | WQ_CASTLE) : (BK_CASTLE | BQ_CASTLE);

    static constexpr int rel(int s) { return C == WHITE ? s : s ^ 56; }
    static constexpr int relRow(int s) { return rowOf(rel(s)); }

    static U64 pawns(const Board* b) { return C == WHITE ? b->wPawns : b->bPawns; }
    static U64 knights(const Board* b) { return C == WHITE ? b->wKnights : b->bKnights; }
    static U64 bishops(const Board* b) { return C == WHITE ? b->wBishops : b->bBishops; }
    static U64 rooks(const Board* b) { return C == WHITE ? b->wRooks : b->bRooks; }
    static U64 queens(const Board* b) { return C == WHITE ? b->wQueens : b->bQueens; }
    static int kingSq(const Board* b) { return C == WHITE ? b->whiteKingSq : b->blackKingSq; }
    static const int* count(const Board* b) { return C == WHITE ? b->whiteCount : b->blackCount; }
    static int pieceSet(const Board* b) { return C == WHITE ? b->whitePieceSet : b->blackPieceSet; }
    static int nPieces(const Board* b) { return C == WHITE ? b->nWhitePieces : b->nBlackPieces; }
    static bool castled(const Board* b) { return C == WHITE ? b->whiteCastled : b->blackCastled; }

    // Squares the pawn on s must pass (files f-1..f+1, all rows ahead).
    static U64 passMask(int s) {
        return C == WHITE ? BBTables::w_ppawn_mask[s] : BBTables::b_ppawn_mask[s];
    }
    // Every square this colour's pawns attack, by two shifts.
    static U64 pawnAttacks(const Board* b) {
        const U64 p = pawns(b), notA = ~BBTables::filemask[0], notH = ~BBTables::filemask[7];
        return C == WHITE ? ((p & notA) >> 9) | ((p & notH) >> 7)
                          : ((p & notA) << 7) | ((p & notH) << 9);
    }
    // Most advanced square of a non-empty set of this colour's pawns.
    static int front(U64 set) { return C == WHITE ? lsb(set) : msb(set); }
    // Pieces are visited White from the highest square, Black from the lowest.
    static int popNext(U64& set) { return C == WHITE ? popMSB(set) : popLSB(set); }
    // Pawn-entry flags: this colour has no pawn on file f.
    static unsigned noPawnFlag(int f) {
        return C == WHITE ? bit_lookup_hopwh[f] : bit_lookup_hopbl[f];
    }
    static int passedFiles(const PTTe* e) { return C == WHITE ? e->wPassedFiles : e->bPassedFiles; }
};

// King tropism weight: 4 - distance when the distance is below 4, else 0.
// Built at compile time: one load in the evaluation, no test.
namespace tropism_detail {
struct Table {
    uint8_t w[64][64];
    constexpr Table() : w() {
        for (int a = 0; a < 64; ++a)
            for (int b = 0; b < 64; ++b) {
                const int dr = (a >> 3) - (b >> 3), df = (a & 7) - (b & 7);
                const int ar = dr < 0 ? -dr : dr, af = df < 0 ? -df : df;
                const int d = ar > af ? ar : af;
                w[a][b] = uint8_t(d < 4 ? 4 - d : 0);
            }
    }
};
inline constexpr Table table{};
}  // namespace tropism_detail

inline int tropism(int s, int kingSq) { return tropism_detail::table.w[s][kingSq]; }
