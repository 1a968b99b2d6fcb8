// The capture search at the leaves and its move ordering.
#include <utility>

#include "board/board.h"
#include "core/options.h"
#include "eval/eval.h"
#include "search/search.h"
#include "search/search_util.h"

void Search::swapWithBestScoringMove(int ply, int i) { board->stacks[ply].selectBest(i); }

namespace {
// Whether a promotion stands at position `from` or later.
bool promotionFrom(const MoveStack& s, int from) {
    for (int j = from; j < s.moveCount; ++j)
        if (s.moves[j].has(Move::PROM)) return true;
    return false;
}
}  // namespace

int Search::quiescence(int ply, int alpha, int beta) {
    Board& b = *board;
    ++qnodes;
    if (ply > selDepth) selDepth = ply;
    pvLength[ply] = 0;
    if (mustStop()) {
        stop = true;
        return beta;
    }
    pv[ply][ply] = {Move(), PV_END};
    if (Features::is(Features::QS_EVASIONS) && ply < plyLimit && b.inCheck())
        return qsEvasions(ply, alpha, beta);
    const int stand = Eval::evalObject.eval(board, alpha, beta);
    if (stand >= beta || ply >= plyLimit) return stand;
    if (stand > alpha) alpha = stand;

    const int mat = moverMaterial(b);
    b.genCaps(ply);  // each capture with its key: the captured piece, then the cheaper taker
    const int t = alpha - 125 - mat;
    MoveStack& st = b.stacks[ply];
    for (int i = 0; i < st.moveCount; ++i) {
        swapWithBestScoringMove(ply, i);
        const Move m = st.moves[i];
        if (_piece_val[m.capPiece()] < t && !m.has(Move::PROM)) {
            // The captures after this one take no more (the order is by the
            // captured piece first), so only promotions can still pass.
            if (!st.mayPromote || !promotionFrom(st, i + 1)) break;
            continue;
        }
        // The exchange never loses more than the capturing piece: when that
        // bound passes already, the exchange value is not needed.
        const int floor = m.has(Move::PROM) ? -1 : _piece_val[m.capPiece()] - _piece_val[m.piece()];
        if (floor < 0 || floor < t) {
            const int s = b.see(m);
            if (s < 0 || s < t) continue;
        }
        b.makemove(m);
        if (!b.positionLegal()) {
            b.takebackmove();
            continue;
        }
        const int v = -quiescence(ply + 1, -beta, -alpha);
        b.takebackmove();
        if (stop) return beta;
        if (v > alpha) {
            if (v >= beta) {
                if (!m.has(Move::CAP) && m != st.killer1) {
                    st.killer2 = st.killer1;
                    st.killer1 = m;
                }
                return v;
            }
            alpha = v;
            storePV(ply, m, PV_QSEARCH);
        }
    }
    return alpha;
}

int Search::qsEvasions(int ply, int alpha, int beta) {
    // In check there is no standing pat: every evasion is tried, none is mate.
    Board& b = *board;
    b.genKingEvasions(ply);
    MoveStack& st = b.stacks[ply];
    for (int i = 0; i < st.moveCount; ++i) {
        const Move m = st.moves[i];
        st.scores[i] = m.has(Move::CAP | Move::PROM | Move::EP_CAP)
                           ? b.see(m) + 100000
                           : b.historyTable[m.to()][m.from()];
    }
    int best = ply - MATE;
    for (int i = 0; i < st.moveCount; ++i) {
        swapWithBestScoringMove(ply, i);
        const Move m = st.moves[i];
        b.makemove(m);
        const int v = -quiescence(ply + 1, -beta, -alpha);
        b.takebackmove();
        if (stop) return beta;
        if (v > best) {
            best = v;
            if (v > alpha) {
                if (v >= beta) return v;
                alpha = v;
                storePV(ply, m, PV_QSEARCH);
            }
        }
    }
    return best;
}
