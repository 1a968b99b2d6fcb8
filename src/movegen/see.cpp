// Static exchange evaluation: the material outcome of the capture sequence
// on one square, without making a move.
#include <algorithm>

#include "board/board.h"

using T = BBTables;

namespace {

constexpr int STACK = 48;

// One exchange on the target square: the attackers of both colours, the
// pieces not yet used (an x-ray behind a used piece is found only through
// these), the balance after each capture.
struct Exchange {
    const Board& b;
    int t;
    U64 attackers = 0, candidates = 0, rookLike = 0, bishopLike = 0;
    int balance[STACK];  // written before it is read
    int k = 2, last = 1, v;

    Exchange(const Board& board, int target, int firstValue) : b(board), t(target), v(firstValue) {}

    // A slider behind the piece that left s joins the attackers.
    void uncover(int s) {
        const int d = T::direction[t][s];
        if (!d) return;
        // Only a slider of the line's kind on the target's lines, not yet
        // counted, can join: without one the look-up is skipped.
        const U64 sliders = candidates & ~attackers & (d <= 2 ? rookLike : bishopLike);
        if (!(sliders & (d <= 2 ? T::filerank_mask[t] : T::alldiag_mask[t]))) return;
        attackers |= b.lineAttacks(s, d) & sliders;
    }

    // Colour C recaptures with its least valuable attacker (white the
    // highest square of the kind, black the lowest); false when the
    // exchange ends here.
    template <int C>
    bool recapture() {
        // Most exchanges end here: the side has no attacker left.
        const U64 mine = attackers & b.piecesOf<C>();
        if (!mine || k >= STACK) return false;
        const U64 sets[6] = {b.pawnsOf<C>(), b.knightsOf<C>(), b.bishopsOf<C>(),
                             b.rooksOf<C>(), b.queensOf<C>(),  b.kingOf<C>()};
        int kind = 0;
        U64 own = 0;
        for (; kind < 6; ++kind)
            if ((own = sets[kind] & mine)) break;
        if (kind == 6) return false;
        const int s = C == WHITE ? msb(own) : lsb(own);
        attackers &= ~T::bbmask[s];
        candidates &= ~T::bbmask[s];
        uncover(s);
        balance[k] = -(balance[k - 1] + v);
        last = k;
        if (v == _piece_val[KING]) return false;
        ++k;
        v = _piece_val[kind + 1];
        return true;
    }
};

template <int C>
int seeFor(const Board& b, Move m) {
    constexpr int O = C ^ 3;
    const int t = m.to(), f = m.from();
    int gain = _piece_val[m.capPiece()];
    int v = _piece_val[m.piece()];
    if (m.has(Move::PROM)) {
        gain += _piece_val[m.promPiece()] - _piece_val[PAWN_P];
        v = _piece_val[m.promPiece()];
    }
    const U64 queens = b.wQueens | b.bQueens;
    Exchange x(b, t, v);
    x.attackers = b.getFullAttackBoard(t) & ~T::bbmask[f];
    x.candidates = ~(T::bbmask[t] | T::bbmask[f]);
    x.rookLike = queens | b.wRooks | b.bRooks;
    x.bishopLike = queens | b.wBishops | b.bBishops;
    x.balance[0] = 0;
    x.balance[1] = -gain;
    x.uncover(f);
    while (x.template recapture<O>() && x.template recapture<C>()) {
    }
    if (x.last == 1) return gain;  // no recapture
    int result = -50000;
    for (int i = x.last; i >= 1; --i) result = -std::max(result, x.balance[i]);
    return result;
}

}  // namespace

int Board::see(Move m) const {
    return sideToMove == WHITE ? seeFor<WHITE>(*this, m) : seeFor<BLACK>(*this, m);
}
