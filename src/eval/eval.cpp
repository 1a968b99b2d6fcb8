/*
 * Scores a position by choosing a weight set and a game phase, then summing terms in two stages.
 * The first stage adds cheap terms such as material and the stored pawn score; if that sum lies
 * far enough outside the alpha-beta window it is returned at once, otherwise the costly piece and
 * king terms follow. The three earlier phases share one template, while the endgame has its own
 * path with recognizers and drawish scaling. Sums are kept from White's view and negated for Black
 * only when compared with the window or returned. The terms read the static weights pointer, so
 * selectWeights() has to run before them, as eval() makes sure.
 */
#include "eval/eval.h"

#include <iostream>

#include "board/board.h"
#include "core/options.h"
#include "eval/piece_terms.h"
#include "eval/recog.h"

Eval::Eval() {
    std::cout << "#Initializing Eval" << std::endl;
    // Piece values live in the constant _piece_val table (100, 325, 325, 500, 950).
    std::cout << "#Eval ready" << std::endl;
}

// The tests run from fullest to emptiest board, so their order matters. The starting position has
// 16 pawns and 16 officers and is OPENING; with 12 pawns it is EARLY_MID. 11 officers need 11
// pawns for EARLY_MID, and with 10 they give LATE_MID.
int Eval::phase(const Board* b) {
    int pawns = b->whiteCount[PAWN_P] + b->blackCount[PAWN_P];
    int officers = b->nWhitePieces + b->nBlackPieces - pawns;  // kings included
    if (pawns > 12 && officers > 12) return OPENING;
    if (officers > 11) return EARLY_MID;
    if (pawns > 10 && officers > 10) return EARLY_MID;
    if (officers > 6 && pawns > 6) return LATE_MID;
    return ENDGAME;
}

const EvalWeights* Eval::weights = &Eval::classicWeights;
const EvalWeights* Eval::tunedSet = &Eval::tunedWeights;

// The feature is read again at each evaluation, so a switch takes effect with the next call. The
// sets are told apart by address, not by content.
bool Eval::selectWeights() {
    weights = Features::is(Features::TUNED_EVAL) ? tunedSet : &classicWeights;
    return weights != &classicWeights;
}

int Eval::eval(const Board* b, int alpha, int beta) {
    selectWeights();
    switch (phase(b)) {
        case OPENING:
            return eval_op(b, alpha, beta);
        case EARLY_MID:
            return eval_emid(b, alpha, beta);
        case LATE_MID:
            return eval_lmid(b, alpha, beta);
        default:
            return eval_end(b, alpha, beta);
    }
}

namespace {

// The pawn entry of the phase, inlined into the evaluation (pawnEntry for the rest).
inline PTTe* pawnEntryOf(const Board* b, int phase) {
    const EvalWeights* w = Eval::weights;
    // The score depends on the weights, so entries of the two sets must not be mistaken for each
    // other. All sets but the built-in one share the same altered key: entries made with one of
    // them would also be found for another.
    const uint32_t key = b->zp2 ^ (w == &Eval::classicWeights ? 0u : Eval::OTHER_SET_PAWN_KEY);
    PTTe* e = b->pawnHashTable->lookup(key, phase, b->zp1);
    if (!e) e = b->pawnHashTable->recall(key, phase, b->zp1);
    // Reached only when both table probes return null; pawn_eval takes e by reference and sets it
    // to the new entry.
    if (!e) Eval::pawn_eval(b, e, phase, w->pst[EvalWeights::PST_PAWN][phase]);
    return e;
}

}  // namespace

PTTe* Eval::pawnEntry(const Board* b, int phase) { return pawnEntryOf(b, phase); }

int Eval::king_eval(const Board* b, const int* table) {
    // The XOR with 56 flips the rank, so Black reads the table from its own side: g8 is 6 and
    // becomes 62, which is g1. With the opening table, kings on e1 and g8 give 0 - 14 = -14.
    return table[b->whiteKingSq] - table[b->blackKingSq ^ 56];
}

int Eval::recognize(const Board* b, int& score) {
    score = 0;
    RecogTable::Recognizer* r = RecogTable::recTableObject.lookup(b);
    // A side in check may be mated: the material verdict would hide it.
    if (!r || b->inCheck()) return REC_NONE;
    const int result = r->execute(b);
    // The score is read only after execute(), and it is taken as the side to move's view: eval_end
    // compares it with alpha and beta unchanged.
    score = r->score;
    return result;
}

template <int P>
int Eval::evalMiddle(const Board* b, int alpha, int beta) {
    static_assert(P >= OPENING && P <= LATE_MID);
    const auto& pst = weights->pst;
    const PTTe* entry = pawnEntryOf(b, P);
    int e = b->material + piece_terms::imbalanceTerm(b) +
            piece_terms::bishopTerms(b, pst[EvalWeights::PST_BISHOP][P]) + entry->pawnScore;
    if (P == LATE_MID && Features::is(Features::PASSERS)) e += passer_eval(b, entry, P);
    int h = b->sideToMove == WHITE ? e : -e;
    const bool extra = Features::is(Features::EVAL_EXTRA);
    const bool danger = Features::is(Features::KING_DANGER);
    const int margin = extra ? LAZY_MARGIN_EXTRA : LAZY_MARGIN;
    // With a window of 0 to 50 and margin 88, h from -87 to 137 goes on to the full sum; -88 or
    // 138 returns here with the cheap sum.
    if (!(alpha < h + margin && h - margin < beta)) {
        ++lazyExits;
        return h;
    }
    e += piece_terms::knightTerms(b, pst[EvalWeights::PST_KNIGHT][P], entry, P) +
         piece_terms::rookTerms(b, pst[EvalWeights::PST_ROOK][P], entry) +
         king_eval(b, pst[EvalWeights::PST_KING][P]) + king_safety_score(b, entry) +
         piece_terms::queenTerms(b);
    const bool threats = Features::is(Features::THREATS);
    if (danger) {
        // King danger replaces activity's king-zone term and takes its mobility along.
        e += attack_eval(b, true, threats, extra);
    } else {
        if (extra) e += activity_eval(b);
        if (threats) e += attack_eval(b, false, true, false);
    }
    return b->sideToMove == WHITE ? e : -e;
}

// The phase is a template argument, so the table choice and the LATE_MID test are settled at
// compile time.
int Eval::eval_op(const Board* b, int alpha, int beta) {
    return evalMiddle<OPENING>(b, alpha, beta);
}
int Eval::eval_emid(const Board* b, int alpha, int beta) {
    return evalMiddle<EARLY_MID>(b, alpha, beta);
}
int Eval::eval_lmid(const Board* b, int alpha, int beta) {
    return evalMiddle<LATE_MID>(b, alpha, beta);
}

// A recognizer's bound either ends the search for a score at once, when it already falls outside
// the window, or stays as a limit on what is returned below.
int Eval::eval_end(const Board* b, int alpha, int beta) {
    int lower = -100000, upper = 100000;
    if (b->nWhitePieces <= 4 && b->nBlackPieces <= 4) {
        int score = 0;
        switch (recognize(b, score)) {
            case REC_EXACT:
                return score;
            case REC_LOWER:
                lower = score;
                if (lower >= beta) return lower;
                break;
            case REC_UPPER:
                upper = score;
                if (upper <= alpha) return upper;
                break;
            default:
                break;
        }
    }

    const auto& pst = weights->pst;
    const PTTe* entry = pawnEntryOf(b, ENDGAME);
    int v = b->material + rookAgainstMinor(b) + entry->pawnScore + uncatchable_pawn_eval(b, entry);
    if (Features::is(Features::PASSERS)) v += passer_eval(b, entry, ENDGAME);
    if (b->wBishops | b->bBishops) v += bishop_eval(b, pst[EvalWeights::PST_BISHOP][ENDGAME]);
    bool d = drawish(b);
    v += queenAdjust(b, v);

    int s = b->sideToMove == WHITE ? v : -v;
    // Clamped before the lazy test, so that an early return respects the recognizer's bound too.
    s = s < lower ? lower : (s > upper ? upper : s);
    // Drawish positions never leave here: their sum is still undivided, and 320 would be returned
    // where about 20 is meant.
    if (!d && (s + LAZY_MARGIN <= alpha || s - LAZY_MARGIN >= beta)) {
        ++lazyExits;
        return s;
    }
    if (b->wKnights | b->bKnights)
        v += knight_eval(b, pst[EvalWeights::PST_KNIGHT][ENDGAME], entry, ENDGAME);
    if (b->wRooks | b->bRooks) v += rook_eval(b, pst[EvalWeights::PST_ROOK][ENDGAME], entry);
    v += king_eval(b, pst[EvalWeights::PST_KING][ENDGAME]);
    if (d) v /= 16;
    s = b->sideToMove == WHITE ? v : -v;
    // The costly terms may have carried the score past a bound again, hence the second clamp.
    return s < lower ? lower : (s > upper ? upper : s);
}
