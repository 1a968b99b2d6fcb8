// Piece activity and attacks on the king zone (feature EVAL_EXTRA; the classic
// evaluation has neither): the shelter terms alone miss a queen and a bishop
// bearing down on a king that still has its pawns.
#include <algorithm>

#include "board/board.h"
#include "core/options.h"
#include "eval/eval.h"
#include "eval/side.h"

namespace {

// Colour C's activity and its attack on the enemy king, from C's view.
template <int C>
int activity(const Board* b) {
    using S = Side<C>;
    using T = Side<S::Them>;
    const U64 own = C == WHITE ? b->wPieces : b->bPieces;
    const U64 safe = ~own & ~T::pawnAttacks(b);
    const int king = T::kingSq(b);
    const EvalWeights& w = *Eval::weights;
    const U64 zone = BBTables::king_attacks[king] | BBTables::bbmask[king];
    int v = 0, attackers = 0, units = 0;
    auto attack = [&](U64 a, int weight) {
        if (const U64 z = a & zone) {
            ++attackers;
            units += weight * popCount(z);
        }
    };
    for (U64 set = S::knights(b); set;) {
        const U64 a = BBTables::knight_attacks[popLSB(set)];
        v += w.knightMobility * (popCount(a & safe) - 4);
        attack(a, w.knightUnits);
    }
    for (U64 set = S::bishops(b); set;) {
        const int s = popLSB(set);
        attack(b->diagH8A1Attacks(s) | b->diagH1A8Attacks(s), w.bishopUnits);
    }
    for (U64 set = S::rooks(b); set;) {
        const int s = popLSB(set);
        attack(b->rankAttacks(s) | b->fileAttacks(s), w.rookUnits);
    }
    for (U64 set = S::queens(b); set;) {
        const int s = popLSB(set);
        const U64 a =
            b->rankAttacks(s) | b->fileAttacks(s) | b->diagH8A1Attacks(s) | b->diagH1A8Attacks(s);
        v += w.queenMobility * (popCount(a & safe) - 12);
        attack(a, w.queenUnits);
    }
    // One piece near the king is no attack; a queen with help is. The king
    // danger term, when on, takes this one's place.
    if (attackers >= 2 && S::queens(b) && !Features::is(Features::KING_DANGER))
        v += std::min(units * units / 4, w.maxDanger);
    return v;
}

}  // namespace

int Eval::activity_eval(const Board* b) { return activity<WHITE>(b) - activity<BLACK>(b); }
