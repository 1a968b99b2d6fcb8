// The whole-board consistency check: every redundant part of the position
// recomputed from the piece sets and compared.
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "board/hash.h"
#include "board/phash.h"

using T = BBTables;

// The check runs after every move in checked builds; coverage tracing of its own
// comparisons would only slow the fuzzers (they learn nothing from a check that passes).
#if defined(__clang__)
#define ZELK_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define ZELK_NO_COVERAGE
#endif

namespace {

// The three rotated layouts of a set, bit by bit.
ZELK_NO_COVERAGE void rotated(U64 set, U64& r90, U64& r45, U64& r45a) {
    // The outputs start from zero, so the caller can reuse the same three variables for both
    // colours, and an empty set gives three empty layouts.
    r90 = r45 = r45a = 0;
    // Clearing the lowest set bit each round makes one pass per piece, not one per square.
    for (; set; set &= set - 1) {
        const int s = lsb(set);
        r90 |= T::bbmask90C[s];
        r45 |= T::bbmask45C[s];
        r45a |= T::bbmask45AC[s];
    }
}

}  // namespace

// Returns the text of the first mismatch it finds. The order matters: the piece sets are proved
// disjoint and the king squares in range before later steps count pieces, index tables or rebuild
// keys from them.
ZELK_NO_COVERAGE const char* Board::consistencyError() const {
    if (sideToMove != WHITE && sideToMove != BLACK) return "side to move is no colour";

    const U64 w[6] = {wPawns, wKnights, wBishops, wRooks, wQueens, wKing};
    const U64 b[6] = {bPawns, bKnights, bBishops, bRooks, bQueens, bKing};
    U64 wu = 0, bu = 0;
    // Testing before merging finds an overlap as soon as the second of the two sets comes up.
    // Entry k holds the piece with code k + 1, which is why the loops below read w[p - 1].
    for (int k = 0; k < 6; ++k) {
        if (wu & w[k]) return "two white piece sets share a square";
        if (bu & b[k]) return "two black piece sets share a square";
        wu |= w[k];
        bu |= b[k];
    }
    if (wu != wPieces) return "wPieces is not the union of the white piece sets";
    if (bu != bPieces) return "bPieces is not the union of the black piece sets";
    if (wPieces & bPieces) return "a square holds a white and a black piece";

    U64 r90, r45, r45a;
    rotated(wPieces, r90, r45, r45a);
    if (r90 != wPiec90C || r45 != wPiec45C || r45a != wPiec45AC)
        return "a rotated white set differs from wPieces";
    rotated(bPieces, r90, r45, r45a);
    if (r90 != bPiec90C || r45 != bPiec45C || r45a != bPiec45AC)
        return "a rotated black set differs from bPieces";

    // The range test comes first because the square then indexes bbmask. Equality with a
    // single-square mask also proves that there is exactly one king.
    if (whiteKingSq < 0 || whiteKingSq > 63 || wKing != T::bbmask[whiteKingSq])
        return "white king set and king square disagree";
    if (blackKingSq < 0 || blackKingSq > 63 || bKing != T::bbmask[blackKingSq])
        return "black king set and king square disagree";
    if ((wPawns | bPawns) & (T::rankmask[0] | T::rankmask[7])) return "a pawn on a back rank";

    for (int s = 0; s < 64; ++s) {
        int c, p;
        getPieceFromBBs(s, c, p);
        if (pieceOn[s] != p) return "the piece on a square differs from the piece sets";
    }

    // Both totals start at 1 for the king, already proved single, since the loop stops at the
    // queen.
    int nW = 1, nB = 1, mat = 0, wSet = 0, bSet = 0;
    for (int p = PAWN_P; p <= QUEEN; ++p) {
        const int cw = popCount(w[p - 1]), cb = popCount(b[p - 1]);
        if (whiteCount[p] != cw) return "whiteCount differs from the piece sets";
        if (blackCount[p] != cb) return "blackCount differs from the piece sets";
        nW += cw;
        nB += cb;
        // Material is white minus black: two white rooks against one black rook add one rook
        // value.
        mat += (cw - cb) * _piece_val[p];
        // The mask records only that a piece kind is present, so one knight and two knights give
        // the same bit.
        if (cw) wSet |= _piece_set_bit_mask[p];
        if (cb) bSet |= _piece_set_bit_mask[p];
    }
    if (nW != nWhitePieces || nB != nBlackPieces) return "piece counts differ from the piece sets";
    if (mat != material) return "material differs from the piece sets";
    if (wSet != whitePieceSet || bSet != blackPieceSet) return "piece-set masks differ";

    // The keys from scratch, piece by piece (the sets are disjoint, as checked).
    // It runs after every move of a checked build: no pass over all 64 squares.
    const Hash& tt = *hashTable;
    const PHash& pt = *pawnHashTable;
    // Each pass toggles z1, so two passes cancel out and only an odd number leaves NULL_MOVE_KEY
    // in the key.
    uint32_t k1 = (nullMoves & 1) ? NULL_MOVE_KEY : 0, k2 = 0, p1 = 0, p2 = 0;
    for (int p = PAWN_P; p <= KING; ++p) {
        for (U64 set = w[p - 1]; set; set &= set - 1) {
            const int sq = lsb(set);
            k1 ^= tt.z1_white[p][sq];
            k2 ^= tt.z2_white[p][sq];
        }
        for (U64 set = b[p - 1]; set; set &= set - 1) {
            const int sq = lsb(set);
            k1 ^= tt.z1_black[p][sq];
            k2 ^= tt.z2_black[p][sq];
        }
    }
    // The pawn keys cover the pawns of both colours and nothing else, so a move that leaves the
    // pawns alone must leave zp1 and zp2 alone.
    for (U64 set = wPawns; set; set &= set - 1) {
        p1 ^= pt.zp1_white[lsb(set)];
        p2 ^= pt.zp2_white[lsb(set)];
    }
    for (U64 set = bPawns; set; set &= set - 1) {
        p1 ^= pt.zp1_black[lsb(set)];
        p2 ^= pt.zp2_black[lsb(set)];
    }
    if (z1 != k1) return "z1 differs from scratch";
    if (z2 != k2) return "z2 differs from scratch";
    if (zp1 != p1) return "zp1 differs from scratch";
    if (zp2 != p2) return "zp2 differs from scratch";

    if (castleRights < 0 || castleRights > 15) return "castling rights out of range";
    // Zero stands for no en-passant square; no real one can be 0, as they all lie on rows 2 and 5.
    if (epSquare != 0) {
        // The pawn that has just passed ep stands in front of it, ep is empty.
        const bool whiteMoved = sideToMove == BLACK;
        // After e2-e4 the square is 44 on row 5 and the pawn stands on 44 - 8 = 36; after e7-e5 it
        // is 20 on row 2 with the pawn on 28. The row test also keeps the index below inside the
        // table.
        if (epSquare < 0 || epSquare > 63 || rowOf(epSquare) != (whiteMoved ? 5 : 2))
            return "en-passant square on a wrong rank";
        const U64 pawn = T::bbmask[whiteMoved ? epSquare - 8 : epSquare + 8];
        if (!((whiteMoved ? wPawns : bPawns) & pawn) || (occupied() & T::bbmask[epSquare]))
            return "en-passant square without the pawn that passed it";
    }
    if (halfmoveClock < 0 || irreversibleCount < 0) return "a negative counter";
    // A count equal to GAME_RECORD_SIZE means a full record and still passes.
    if (recordCount() < 0 || recordCount() > GAME_RECORD_SIZE) return "game record out of range";
    return nullptr;
}

// Stopping at once keeps the failure next to the operation that caused it, which the caller names
// in `where`.
ZELK_NO_COVERAGE void Board::verifyBoard(const char* where) const {
    if (const char* why = consistencyError()) {
        std::fprintf(stderr, "Board check failed after %s: %s\n", where, why);
        std::abort();
    }
}
