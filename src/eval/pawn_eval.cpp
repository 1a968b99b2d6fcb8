#include "board/board.h"
#include "eval/eval.h"
#include "eval/side.h"

namespace {

// Per-file facts of one colour's pawns, indexed by file + 1 so that the
// neighbours of the a- and h-files read as empty.
struct PawnFiles {
    int count[10] = {};
    int leastAdvanced[10] = {};  // relative row of the rearmost pawn; 0 when none
};

// Piece-square sum, doubled pawns and per-file facts of one colour.
template <int C>
int scanPawns(U64 pawns, const int* table, PawnFiles& pf, int& structure) {
    using S = Side<C>;
    const int doubled = Eval::weights->doubledPawn;
    int pst = 0;
    while (pawns) {
        int s = S::popNext(pawns);
        int f = fileOf(s) + 1, r = S::relRow(s);
        pst += table[S::rel(s)];
        if (r > pf.leastAdvanced[f]) pf.leastAdvanced[f] = r;
        if (++pf.count[f] > 1) structure -= doubled;
    }
    return pst;
}

// Duos, passed, isolated and backward pawns of one colour, White's view
// for White; the caller applies the sign.
template <int C>
int pawnTerms(const Board* b, const PawnFiles& pf, int phase, uint8_t& passedFiles) {
    using S = Side<C>;
    const EvalWeights& w = *Eval::weights;
    const U64 own = S::pawns(b), theirs = Side<S::Them>::pawns(b);
    bool punishedDblIso[8] = {};
    unsigned passedSet = 0;  // stored once: a byte store would reload the weights
    int v = 0;
    for (U64 set = own; set;) {
        int s = S::popNext(set);
        int f = fileOf(s), r = S::relRow(s);
        if (f < 7 && (own & BBTables::bbmask[s + 1])) v += w.pawnDuo;
        bool left = f > 0 && pf.count[f] > 0;
        bool right = f < 7 && pf.count[f + 2] > 0;
        bool passed = (theirs & S::passMask(s)) == 0;
        if (passed) {
            v += w.passedPawn[7 - r] * phase / 4;
            passedSet |= 1u << f;
        }
        if (!left && !right) {
            if (pf.count[f + 1] == 1) {
                v -= w.isolatedPawn;
            } else if (!punishedDblIso[f]) {
                punishedDblIso[f] = true;
                v -= w.doubledIsolated;
            }
        } else if (!passed) {
            bool supported =
                (left && pf.leastAdvanced[f] >= r) || (right && pf.leastAdvanced[f + 2] >= r);
            if (!supported) v -= w.backwardPawn;
        }
    }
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

// The files holding a pawn of the set, file f as bit f.
int filesOf(U64 pawns) {
    pawns |= pawns >> 32;
    pawns |= pawns >> 16;
    pawns |= pawns >> 8;
    return int(pawns & 0xFF);
}

}  // namespace

// Kept out of line: the look-up before it is inlined into every evaluation.
__attribute__((noinline)) void Eval::pawn_eval(const Board* b, PTTe*& entry, int phase,
                                               const int* table) {
    PTTe e;
    e.pawnKey = b->zp2 ^ (weights == &classicWeights ? 0u : OTHER_SET_PAWN_KEY);
    e.fileFlags = unsigned(phase) & 3;
    PawnFiles wf, bf;
    int structure = 0;
    int pst = scanPawns<WHITE>(b->wPawns, table, wf, structure);
    int blackStructure = 0;
    pst -= scanPawns<BLACK>(b->bPawns, table, bf, blackStructure);
    structure -= blackStructure;
    const int wFiles = filesOf(b->wPawns), bFiles = filesOf(b->bPawns);
    // No white pawn on file f: bit 16 + f; no black pawn: bit 24 + f.
    e.fileFlags |= unsigned(~wFiles & 0xFF) << 16 | unsigned(~bFiles & 0xFF) << 24;

    structure += pawnTerms<WHITE>(b, wf, phase, e.wPassedFiles);
    structure -= pawnTerms<BLACK>(b, bf, phase, e.bPassedFiles);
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
