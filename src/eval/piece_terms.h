#pragma once
// The piece and imbalance terms of the evaluation, inline so that the
// middlegame evaluation adds them without a call each; piece_eval.cpp and
// material.cpp give them out of line under their Eval names.
#include "board/board.h"
#include "eval/eval.h"
#include "eval/side.h"

namespace piece_terms {

// Knights of one colour from their own view: table, tropism, blockade of a passed pawn.
template <int C>
int knights(const Board* b, const int* table, const PTTe* entry, int phase) {
    using S = Side<C>;
    using T = Side<S::Them>;
    const int enemyKing = T::kingSq(b);
    const U64 theirPawns = T::pawns(b);
    const int theirPassed = T::passedFiles(entry);
    const EvalWeights& w = *Eval::weights;
    int v = 0;
    for (U64 set = S::knights(b); set;) {
        int s = S::popNext(set);
        v += table[S::rel(s)] + tropism(s, enemyKing) * w.knightTropism;
        if (phase == Eval::OPENING || S::relRow(s) < 2) continue;
        int f = fileOf(s);
        int front = S::rel(S::rel(s) - 8);  // the square ahead from this side
        if (!(theirPawns & BBTables::bbmask[front]) || !(theirPassed >> f & 1)) continue;
        if (T::front(theirPawns & BBTables::filemask[f]) != front) continue;
        v += w.blockPasser[7 - T::relRow(front)] * phase / 4;
    }
    return v;
}

// Bishops: table, tropism, trapped in the corner by a pawn, diagonal mobility, pair.
template <int C>
int bishops(const Board* b, const int* table) {
    using S = Side<C>;
    using T = Side<S::Them>;
    const int enemyKing = T::kingSq(b);
    const U64 theirPawns = T::pawns(b);
    const EvalWeights& w = *Eval::weights;
    const U64 own = S::bishops(b);
    int v = 0;
    // A square holds one bishop: the corner traps are tests on the whole set.
    if ((own & BBTables::bbmask[S::rel(A7)]) && (theirPawns & BBTables::bbmask[S::rel(B6)]))
        v -= w.trappedBishop;
    if ((own & BBTables::bbmask[S::rel(H7)]) && (theirPawns & BBTables::bbmask[S::rel(G6)]))
        v -= w.trappedBishop;
    for (U64 set = own; set;) {
        int s = popLSB(set);  // a sum: the order does not matter
        v += table[S::rel(s)] + tropism(s, enemyKing) * w.bishopTropism;
        v += w.bishopMobility * (b->diagH8A1Mobility(s) + b->diagH1A8Mobility(s));
    }
    if (S::count(b)[BISHOP] > 1) v += w.bishopPair;
    return v;
}

// Rooks: table, tropism, open files, two on the seventh, line mobility.
template <int C>
int rooks(const Board* b, const int* table, const PTTe* entry) {
    using S = Side<C>;
    using T = Side<S::Them>;
    const int enemyKing = T::kingSq(b);
    const EvalWeights& w = *Eval::weights;
    int onSeventh = 0, v = 0;
    for (U64 set = S::rooks(b); set;) {
        int s = S::popNext(set);
        int f = fileOf(s);
        v += table[S::rel(s)] + tropism(s, enemyKing) * w.rookTropism;
        if (S::relRow(s) == 1) ++onSeventh;
        if (entry->fileFlags & S::noPawnFlag(f))
            v += (entry->fileFlags & T::noPawnFlag(f)) ? w.rookOpenFile : w.rookHalfOpenFile;
        if (onSeventh == 2) v += w.rookPairSeventh;
        int mobility = b->rankMobility(s) + b->fileMobility(s);
        v += w.rookMobility * mobility;
        if (mobility == 0) v -= w.rookNoMobility;
        if (mobility == 1) v -= w.rookOneMobility;
    }
    return v;
}

// Queens: tropism squared, and a queen with a rook on the seventh.
template <int C>
[[gnu::always_inline]] inline int queens(const Board* b) {
    using S = Side<C>;
    const int enemyKing = Side<S::Them>::kingSq(b);
    const EvalWeights& w = *Eval::weights;
    int v = 0;
    for (U64 set = S::queens(b); set;) {
        int t = tropism(popLSB(set), enemyKing);
        v += t * t * w.queenTropism;
    }
    const U64 seventh = BBTables::rankmask[S::rel(A7) >> 3];
    if ((S::queens(b) & seventh) && (S::rooks(b) & seventh)) v += w.queenRookSeventh;
    return v;
}

// Minor pieces against rooks: a minor up, the exchange, a rook for two minors.
inline int imbalanceTerm(const Board* b) {
    int wMinor = b->whiteCount[KNIGHT] + b->whiteCount[BISHOP];
    int bMinor = b->blackCount[KNIGHT] + b->blackCount[BISHOP];
    int rookDiff = b->whiteCount[ROOK] - b->blackCount[ROOK];
    const int m = Eval::weights->minorImbalance;
    if (rookDiff == 0) {
        if (wMinor == bMinor + 1) return m;
        if (bMinor == wMinor + 1) return -m;
    } else if (rookDiff == 1) {
        if (bMinor == wMinor + 1) return m;   // the exchange up
        if (bMinor == wMinor + 2) return -m;  // rook for two minors
    } else if (rookDiff == -1) {
        if (wMinor == bMinor + 1) return -m;
        if (wMinor == bMinor + 2) return m;
    }
    return 0;
}

// White's terms less Black's.
inline int knightTerms(const Board* b, const int* table, const PTTe* entry, int phase) {
    return knights<WHITE>(b, table, entry, phase) - knights<BLACK>(b, table, entry, phase);
}
inline int bishopTerms(const Board* b, const int* table) {
    return bishops<WHITE>(b, table) - bishops<BLACK>(b, table);
}
inline int rookTerms(const Board* b, const int* table, const PTTe* entry) {
    return rooks<WHITE>(b, table, entry) - rooks<BLACK>(b, table, entry);
}
inline int queenTerms(const Board* b) { return queens<WHITE>(b) - queens<BLACK>(b); }

}  // namespace piece_terms
