// Static exchange evaluation: the material outcome of the capture sequence
// on one square, without making a move.
#include <algorithm>

#include "board/board.h"

using T = BBTables;

namespace {

// Least valuable attacker of colour c in the set: white takes the highest
// square of a kind, black the lowest. Returns the square or -1; kind in `value`.
inline int leastValuable(const Board& b, U64 attackers, int c, int& value) {
    const U64 sets[6] = {c == WHITE ? b.wPawns : b.bPawns,     c == WHITE ? b.wKnights : b.bKnights,
                         c == WHITE ? b.wBishops : b.bBishops, c == WHITE ? b.wRooks : b.bRooks,
                         c == WHITE ? b.wQueens : b.bQueens,   c == WHITE ? b.wKing : b.bKing};
    for (int k = 0; k < 6; ++k) {
        const U64 s = sets[k] & attackers;
        if (s) {
            value = _piece_val[k + 1];
            return c == WHITE ? msb(s) : lsb(s);
        }
    }
    return -1;
}

}  // namespace

int Board::see(Move m) const {
    static constexpr int STACK = 48;
    int balance[STACK];
    const int t = m.to(), f = m.from();
    int gain = _piece_val[m.capPiece()];
    int v = _piece_val[m.piece()];
    if (m.has(Move::PROM)) {
        gain += _piece_val[m.promPiece()] - _piece_val[PAWN_P];
        v = _piece_val[m.promPiece()];
    }
    Bitboard attackers(getFullAttackBoard(t) & ~T::bbmask[f]);
    Bitboard candidates(~(T::bbmask[t] | T::bbmask[f]));
    balance[0] = 0;
    balance[1] = -gain;
    if (T::direction[t][f]) updateAttacks(attackers, candidates, f, T::direction[t][f]);

    int side = sideToMove ^ 3;
    int k = 2, last = 1;
    while (attackers.bb && k < STACK) {
        int w = 0;
        const int s = leastValuable(*this, attackers.bb, side, w);
        if (s < 0) break;
        attackers.bb &= ~T::bbmask[s];
        candidates.bb &= ~T::bbmask[s];
        if (T::direction[t][s]) updateAttacks(attackers, candidates, s, T::direction[t][s]);
        balance[k] = -(balance[k - 1] + v);
        last = k;
        if (v == _piece_val[KING]) break;
        ++k;
        side ^= 3;
        v = w;
    }
    int result = -50000;
    for (int i = last; i >= 1; --i) result = -std::max(result, balance[i]);
    return result;
}
