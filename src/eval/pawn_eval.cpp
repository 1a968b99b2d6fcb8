#include "board/board.h"
#include "eval/eval.h"
#include "eval/side.h"

namespace {

// The files holding a pawn of the set, file f as bit f.
int filesOf(U64 pawns) {
    pawns |= pawns >> 32;
    pawns |= pawns >> 16;
    pawns |= pawns >> 8;
    return int(pawns & 0xFF);
}

// Piece-square sum (into pst) and the structure terms of one colour: doubled,
// duos, passed, isolated and backward pawns, White's view for White; the
// caller applies the sign. Whole-set tests where the terms allow, one pass
// over the pawns for the rest.
template <int C>
int pawnTerms(const Board* b, const int* table, int phase, int& pst, uint8_t& passedFiles) {
    using S = Side<C>;
    const EvalWeights& w = *Eval::weights;
    const U64 own = S::pawns(b), theirs = Side<S::Them>::pawns(b);
    const unsigned files = unsigned(filesOf(own));
    const unsigned neighbours = ((files << 1) | (files >> 1)) & 0xFFu;
    // Every pawn beyond the first on its file, and each pawn with one of its
    // own on the square to its right.
    int v = -w.doubledPawn * (popCount(own) - popCount(files));
    v += w.pawnDuo * popCount(own & (own >> 1) & ~BBTables::filemask[7]);
    // Files without a neighbour: one pawn is isolated, several are punished once.
    for (unsigned iso = files & ~neighbours; iso; iso &= iso - 1) {
        const int f = __builtin_ctz(iso);
        v -= popCount(own & BBTables::filemask[f]) == 1 ? w.isolatedPawn : w.doubledIsolated;
    }
    unsigned passedSet = 0;  // stored once: a byte store would reload the weights
    int sum = 0;
    for (U64 set = own; set;) {
        const int s = S::popNext(set);
        const int f = fileOf(s), r = S::relRow(s);
        sum += table[S::rel(s)];
        if ((theirs & S::passMask(s)) == 0) {
            v += w.passedPawn[7 - r] * phase / 4;
            passedSet |= 1u << f;
        } else if (neighbours >> f & 1) {
            // Backward unless a pawn on a neighbour file stands level or behind.
            const U64 adjacent =
                (f > 0 ? BBTables::filemask[f - 1] : 0) | (f < 7 ? BBTables::filemask[f + 1] : 0);
            const U64 levelOrBehind = C == WHITE ? ~0ULL << (8 * r) : ~0ULL >> (8 * r);
            if (!(own & adjacent & levelOrBehind)) v -= w.backwardPawn;
        }
    }
    pst += sum;
    passedFiles |= uint8_t(passedSet);
    return v;
}

// Neighbouring passed pawns side by side on the fifth rank or beyond.
template <int C>
int connectedPassers(const Board* b, int passedFiles, int phase) {
    using S = Side<C>;
    const U64 own = S::pawns(b);
    int v = 0;
    // The files were just found from these pawns: each holds one of them.
    for (unsigned pairs = unsigned(passedFiles) & unsigned(passedFiles) >> 1 & 0x7Fu; pairs;
         pairs &= pairs - 1) {
        const int f = __builtin_ctz(pairs);
        U64 here = own & BBTables::filemask[f];
        U64 next = own & BBTables::filemask[f + 1];
        int r1 = S::relRow(S::front(here)), r2 = S::relRow(S::front(next));
        int dr = r1 > r2 ? r1 - r2 : r2 - r1;
        if (r1 <= 3 && r2 <= 3 && dr <= 1) v += Eval::weights->connectedPassers * phase;
    }
    return v;
}

// How far a passed pawn stands outside the enemy pawn files (0 when not by 2+).
int outsideDistance(int enemyFiles, int passedFiles) {
    if (!enemyFiles || !passedFiles) return 0;
    int m = 0;
    int t = 31 - __builtin_clz(unsigned(enemyFiles));
    if (t < 6) {
        int d = (31 - __builtin_clz(unsigned(passedFiles))) - t;
        if (d > 1) m = d;
    }
    int u = __builtin_ctz(unsigned(enemyFiles));
    if (u > 1) {
        int d2 = u - __builtin_ctz(unsigned(passedFiles));
        if (d2 >= 2 && d2 >= m) m = d2;
    }
    return m;
}

}  // namespace

// Kept out of line: the look-up before it is inlined into every evaluation.
__attribute__((noinline)) void Eval::pawn_eval(const Board* b, PTTe*& entry, int phase,
                                               const int* table) {
    PTTe e;
    e.pawnKey = b->zp2 ^ (weights == &classicWeights ? 0u : OTHER_SET_PAWN_KEY);
    e.fileFlags = unsigned(phase) & 3;
    int pst = 0, blackPst = 0;
    int structure = pawnTerms<WHITE>(b, table, phase, pst, e.wPassedFiles);
    structure -= pawnTerms<BLACK>(b, table, phase, blackPst, e.bPassedFiles);
    pst -= blackPst;
    const int wFiles = filesOf(b->wPawns), bFiles = filesOf(b->bPawns);
    // No white pawn on file f: bit 16 + f; no black pawn: bit 24 + f.
    e.fileFlags |= unsigned(~wFiles & 0xFF) << 16 | unsigned(~bFiles & 0xFF) << 24;

    structure += connectedPassers<WHITE>(b, e.wPassedFiles, phase);
    structure -= connectedPassers<BLACK>(b, e.bPassedFiles, phase);

    if (phase >= LATE_MID && b->wPawns && b->bPawns) {
        int m = outsideDistance(bFiles & ~e.bPassedFiles, e.wPassedFiles);
        int r = outsideDistance(wFiles & ~e.wPassedFiles, e.bPassedFiles);
        if (m != r) {
            int v = (phase - 1) * weights->outsidePasser[m > r ? m - r : r - m];
            structure += m > r ? v : -v;
        }
    }

    if (phase == OPENING) structure = structure * 56 / 64;
    if (phase == EARLY_MID) structure = structure * 60 / 64;
    e.pawnScore = int16_t(pst + structure);
    entry = b->pawnHashTable->insert(e, b->zp1);
}

namespace {

// Plies the side's fastest unstoppable passed pawn needs to promote (100: none);
// -1 when the entry names a file without such a pawn.
template <int C>
int raceCount(const Board* b, int passedFiles) {
    using S = Side<C>;
    const U64 occ = b->occupied();
    const int enemyKing = Side<S::Them>::kingSq(b);
    const bool toMove = b->sideToMove == C;
    int best = 100;
    for (int f = 0; f < 8; ++f) {
        if (!(passedFiles >> f & 1)) continue;
        U64 here = S::pawns(b) & BBTables::filemask[f];
        if (!here) return -1;
        int s = S::front(here), promo = S::rel(f);
        if (occ & (BBTables::squaresBetween[s][promo] | BBTables::bbmask[promo])) continue;
        int r = S::relRow(s), kd = BBTables::dist[enemyKing][promo];
        int plies = toMove ? (kd > r ? 2 * r - 1 : 100) : (kd > r + 1 ? 2 * r : 100);
        if (plies < best) best = plies;
    }
    return best;
}

}  // namespace

int Eval::uncatchable_pawn_eval(const Board* b, const PTTe* entry) {
    if (!entry->wPassedFiles && !entry->bPassedFiles) return 0;
    bool whitePieces = b->whitePieceSet & ~1, blackPieces = b->blackPieceSet & ~1;
    if (whitePieces && blackPieces) return 0;
    int wBest = 100, bBest = 100;
    if (!blackPieces) wBest = raceCount<WHITE>(b, entry->wPassedFiles);
    if (!whitePieces) bBest = raceCount<BLACK>(b, entry->bPassedFiles);
    if (wBest < 0 || bBest < 0) return 0;
    // A new queen less the ply count and the two pawns it costs to stop it.
    const int base = _piece_val[QUEEN] - 2 * _piece_val[PAWN_P];
    if (wBest == 100 && bBest == 100) return 0;
    if (bBest == 100) return base - 5 * wBest;
    if (wBest == 100) return -(base - 5 * bBest);
    if (wBest + 2 < bBest) return base - 5 * wBest;
    if (bBest + 2 < wBest) return -(base - 5 * bBest);
    return 0;
}
