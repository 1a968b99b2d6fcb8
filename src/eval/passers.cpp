// Passed pawns beside the pieces (feature PASSERS; the pawn entry scores a
// passer by its rank alone): in the endgame a passer is worth what the kings
// and the squares ahead of it make of it, which the pawn table cannot know.
#include "board/board.h"
#include "core/options.h"
#include "eval/eval.h"
#include "eval/side.h"

namespace {

// Weight by the pawn's rank from its own side (index 1: second rank .. 6: seventh).
constexpr int RANK_WEIGHT[8] = {0, 0, 0, 1, 3, 6, 10, 0};

template <int C>
int passers(const Board* b, int passedFiles) {
    using S = Side<C>;
    const U64 occ = b->occupied();
    const U64 theirs = C == WHITE ? b->bPieces : b->wPieces;
    const int ownKing = S::kingSq(b), enemyKing = Side<S::Them>::kingSq(b);
    int v = 0;
    for (int f = 0; f < 8; ++f) {
        if (!(passedFiles >> f & 1)) continue;
        const U64 here = S::pawns(b) & BBTables::filemask[f];
        if (!here) continue;
        const int s = S::front(here);
        const int w = RANK_WEIGHT[7 - S::relRow(s)];
        if (!w) continue;
        const int stop = C == WHITE ? s - 8 : s + 8;
        // The enemy king far from the stop square, ours near it.
        v += w * (5 * BBTables::dist[enemyKing][stop] - 2 * BBTables::dist[ownKing][stop]) / 2;
        const int promo = S::rel(f);
        const U64 path = BBTables::squaresBetween[s][promo] | BBTables::bbmask[promo];
        if (!(path & occ))
            v += 4 * w;
        else if (!(BBTables::bbmask[stop] & occ))
            v += 2 * w;
        else if (BBTables::bbmask[stop] & theirs)
            v -= w;
    }
    return v;
}

}  // namespace

int Eval::passer_eval(const Board* b, const PTTe* entry, int phase) {
    if (!entry->wPassedFiles && !entry->bPassedFiles) return 0;
    int v = passers<WHITE>(b, entry->wPassedFiles) - passers<BLACK>(b, entry->bPassedFiles);
    return phase == ENDGAME ? v : v / 2;
}
