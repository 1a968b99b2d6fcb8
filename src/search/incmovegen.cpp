/*
 * Works as a resumable state machine: next() records in stage where the following call re-enters,
 * and a stage with nothing left falls through to its successor. The list lives in
 * board->stacks[ply], where current separates entries already handed out or skipped from those
 * still to come. The hash move and killers can go out before the list holding them is generated,
 * so flags remember them and scoring marks their later copies SKIP. Set counterMove and contRow
 * before calling next(), because scoring reads them.
 */
#include "search/incmovegen.h"

namespace {
// Moves that the capture generator produces (captures, en passant, promotions).
constexpr uint32_t CAPTURE_STAGE = Move::CAP | Move::EP_CAP | Move::PROM;
}  // namespace

void IncMoveGen::swapWithBestScoringMove(int i) { stack->selectBestOfMany(i); }

void IncMoveGen::score_caps() {
    MoveStack& s = *stack;
    for (int i = 0; i < s.moveCount; ++i)
        s.scores[i] = (hashDone && s.moves[i] == hashMove) ? SKIP : board->see(s.moves[i]);
}

void IncMoveGen::score_noncaps() {
    MoveStack& s = *stack;
    const Move k1 = s.killer1, k2 = s.killer2;
    for (int i = current; i < s.moveCount; ++i) {
        const Move m = s.moves[i];
        // The flags refer to the killer slots as they stand now, so the slots must not change
        // between handing a killer out and this test. A killer that was refused has no flag and is
        // scored like other moves.
        if ((hashDone && m == hashMove) || (killer1Done && m == k1) || (killer2Done && m == k2))
            s.scores[i] = SKIP;
        else if (m == counterMove)
            s.scores[i] = COUNTER_SCORE;
        else if (!m.has(Move::CAP))
            s.scores[i] = historyScore(m);
        // a losing capture keeps its exchange value
    }
}

void IncMoveGen::score_evasions() {
    MoveStack& s = *stack;
    for (int i = 0; i < s.moveCount; ++i) {
        const Move m = s.moves[i];
        int v;
        if (hashMove.sameAs(m)) {
            v = 900000000;
        } else if (m.sameAs(s.killer1)) {
            v = 99999999;
        } else if (m.sameAs(s.killer2)) {
            v = 99999998;
        } else if (m.has(Move::CAP | Move::PROM | Move::EP_CAP)) {
            const int x = board->see(m);
            // Exchange +100 gives 150000100, above both killers; exchange -300 gives 1200, which
            // competes with the history scores of quiet moves.
            v = x < 0 ? x + 1500 : x + 150000000;
        } else {
            v = historyScore(m);
        }
        s.scores[i] = v;
    }
}

Move IncMoveGen::next() {
    switch (stage) {
        case HASH_MOVE:
            stage = GEN_CAPTURES;
            if (board->isLegal(hashMove)) {
                hashDone = true;
                return hashMove;
            }
            [[fallthrough]];
        case GEN_CAPTURES:
            board->genCaps(ply);
            // Until here stack is null, even while the hash move is being searched;
            // losingCapture() avoids it by testing the stage first.
            stack = &board->stacks[ply];
            score_caps();
            current = 0;
            stage = CAPTURES;
            [[fallthrough]];
        case CAPTURES:
            while (current < stack->moveCount) {
                if (stack->scores[current] == SKIP) {
                    ++current;
                    continue;
                }
                swapWithBestScoringMove(current);
                // The best remaining score is negative, so no good capture is left. With scores
                // 300, -200 the first goes out and current stays at 1, keeping the loser for
                // QUIET.
                if (stack->scores[current] < 0) break;
                return stack->moves[current++];
            }
            stage = KILLER_1;
            [[fallthrough]];
        case KILLER_1: {
            stage = KILLER_2;
            // A capture-stage killer is left to that stage's list (handed out
            // there or, when it loses material, among the rest).
            const Move k1 = stack->killer1;
            // Killers were stored by other positions at this ply, so legality must be tested here.
            if (k1 != hashMove && !k1.has(CAPTURE_STAGE) && board->isLegal(k1)) {
                killer1Done = true;
                return k1;
            }
        }
            [[fallthrough]];
        case KILLER_2: {
            stage = GEN_QUIET;
            const Move k2 = stack->killer2;
            if (k2 != stack->killer1 && k2 != hashMove && !k2.has(CAPTURE_STAGE) &&
                board->isLegal(k2)) {
                killer2Done = true;
                return k2;
            }
        }
            [[fallthrough]];
        case GEN_QUIET:
            // current is not reset: the losing captures from there on are ranked together with the
            // quiet moves.
            board->gen(ply, false);
            score_noncaps();
            stage = QUIET;
            [[fallthrough]];
        case QUIET:
            while (current < stack->moveCount) {
                if (stack->scores[current] == SKIP) {
                    ++current;
                    continue;
                }
                swapWithBestScoringMove(current);
                if (stack->scores[current] == SKIP) {  // only skipped entries remain
                    current = stack->moveCount;
                    break;
                }
                // losingCapture() relies on this increment: the move just returned is at current -
                // 1.
                return stack->moves[current++];
            }
            return Move();
        case GEN_EVASIONS:
            board->genKingEvasions(ply);
            stack = &board->stacks[ply];
            score_evasions();
            current = 0;
            stage = EVASIONS;
            // This null move does not mean the end; negascout reads moveCount after this call to
            // detect a single reply.
            return Move();
        case EVASIONS:
            if (current < stack->moveCount) {
                swapWithBestScoringMove(current);
                return stack->moves[current++];
            }
            return Move();
    }
    return Move();
}
