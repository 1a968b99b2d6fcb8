#include "board/board.h"
#include "eval/eval.h"
#include "eval/side.h"

namespace {

// Dangers to one colour's king, as a penalty from its own view (<= 0).
template <int C>
int kingDanger(const Board* b, const PTTe* entry) {
    using S = Side<C>;
    using T = Side<S::Them>;
    const int k = S::rel(S::kingSq(b));  // relative square: "ahead" is k - 8
    const int f = fileOf(k);
    const U64 pawns = S::pawns(b);
    const EvalWeights& w = *Eval::weights;
    auto pawnOn = [&](int relSq) { return (pawns & BBTables::bbmask[S::rel(relSq)]) != 0; };

    int v = 0;
    if ((T::rooks(b) | T::queens(b)) && (entry->fileFlags & S::noPawnFlag(f)))
        v -= (entry->fileFlags & T::noPawnFlag(f)) ? w.kingOpenFile : w.kingHalfOpenFile;
    if (!S::castled(b) && (b->castleRights & S::castleMask) == 0) v -= w.kingLostCastling;

    // Shield points: 4 for the pawn in front, 2 for each pawn beside it, half
    // that one rank further up.
    int sh = pawnOn(k - 8) ? 4 : (pawnOn(k - 16) ? 2 : 0);
    if (f >= 1) sh += pawnOn(k - 9) ? 2 : (pawnOn(k - 17) ? 1 : 0);
    if (f < 7) sh += pawnOn(k - 7) ? 2 : (pawnOn(k - 15) ? 1 : 0);
    return v - w.kingShield[sh];
}

}  // namespace

int Eval::king_safety_score(const Board* b, const PTTe* entry) {
    // A king that has gone forward to the far ranks is no longer sheltering.
    if (Side<WHITE>::relRow(b->whiteKingSq) <= 1 || Side<BLACK>::relRow(b->blackKingSq) <= 1)
        return 0;
    return kingDanger<WHITE>(b, entry) - kingDanger<BLACK>(b, entry);
}
