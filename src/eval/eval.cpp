#include "eval/eval.h"

#include <iostream>

#include "board/board.h"
#include "core/options.h"
#include "eval/recog.h"

Eval::Eval() {
    std::cout << "#Initializing Eval" << std::endl;
    // Piece values live in the constant _piece_val table (100, 325, 325, 500, 950).
    std::cout << "#Eval ready" << std::endl;
}

int Eval::phase(const Board* b) {
    int pawns = b->whiteCount[PAWN_P] + b->blackCount[PAWN_P];
    int officers = b->nWhitePieces + b->nBlackPieces - pawns;  // kings included
    if (pawns > 12 && officers > 12) return OPENING;
    if (officers > 11) return EARLY_MID;
    if (pawns > 10 && officers > 10) return EARLY_MID;
    if (officers > 6 && pawns > 6) return LATE_MID;
    return ENDGAME;
}

int Eval::eval(const Board* b, int alpha, int beta) {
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

PTTe* Eval::pawnEntry(const Board* b, int phase) {
    static const int* const tables[4] = {posval_pawn_op, posval_pawn_emid, posval_pawn_lmid,
                                         posval_pawn_end};
    PTTe* e = b->pawnHashTable->lookup(b->zp2, phase, b->zp1);
    if (!e) pawn_eval(b, e, phase, tables[phase]);
    return e;
}

int Eval::king_eval(const Board* b, const int* table) {
    return table[b->whiteKingSq] - table[b->blackKingSq ^ 56];
}

int Eval::recognize(const Board* b, int& score) {
    score = 0;
    RecogTable::Recognizer* r = RecogTable::recTableObject.lookup(b);
    // A side in check may be mated: the material verdict would hide it.
    if (!r || b->inCheck()) return REC_NONE;
    const int result = r->execute(b);
    score = r->score;
    return result;
}

template <int P>
int Eval::evalMiddle(const Board* b, int alpha, int beta) {
    static_assert(P >= OPENING && P <= LATE_MID);
    static const int* const knightT[3] = {posval_knight_op_emid, posval_knight_op_emid,
                                          posval_knight_lmid_end};
    static const int* const bishopT[3] = {posval_bishop_op_emid, posval_bishop_op_emid,
                                          posval_bishop_lmid_end};
    static const int* const rookT[3] = {posval_rook_op, posval_rook_emid, posval_rook_lmid};
    static const int* const kingT[3] = {posval_king_op, posval_king_emid, posval_king_lmid};

    const PTTe* entry = pawnEntry(b, P);
    int e = b->material + imbalance(b) + bishop_eval(b, bishopT[P]) + entry->pawnScore;
    if (P == LATE_MID && Features::is(Features::PASSERS)) e += passer_eval(b, entry, P);
    int h = b->sideToMove == WHITE ? e : -e;
    const bool extra = Features::is(Features::EVAL_EXTRA);
    const int margin = extra ? LAZY_MARGIN_EXTRA : LAZY_MARGIN;
    if (!(alpha < h + margin && h - margin < beta)) {
        ++lazyExits;
        return h;
    }
    e += knight_eval(b, knightT[P], entry, P) + rook_eval(b, rookT[P], entry) +
         king_eval(b, kingT[P]) + king_safety_score(b, entry) + queen_eval(b);
    if (extra) e += activity_eval(b);
    return b->sideToMove == WHITE ? e : -e;
}

int Eval::eval_op(const Board* b, int alpha, int beta) {
    return evalMiddle<OPENING>(b, alpha, beta);
}
int Eval::eval_emid(const Board* b, int alpha, int beta) {
    return evalMiddle<EARLY_MID>(b, alpha, beta);
}
int Eval::eval_lmid(const Board* b, int alpha, int beta) {
    return evalMiddle<LATE_MID>(b, alpha, beta);
}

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

    const PTTe* entry = pawnEntry(b, ENDGAME);
    int v = b->material + rookAgainstMinor(b) + entry->pawnScore + uncatchable_pawn_eval(b, entry);
    if (Features::is(Features::PASSERS)) v += passer_eval(b, entry, ENDGAME);
    if (b->wBishops | b->bBishops) v += bishop_eval(b, posval_bishop_lmid_end);
    bool d = drawish(b);
    v += queenAdjust(b, v);

    int s = b->sideToMove == WHITE ? v : -v;
    s = s < lower ? lower : (s > upper ? upper : s);
    if (!d && (s + LAZY_MARGIN <= alpha || s - LAZY_MARGIN >= beta)) {
        ++lazyExits;
        return s;
    }
    if (b->wKnights | b->bKnights) v += knight_eval(b, posval_knight_lmid_end, entry, ENDGAME);
    if (b->wRooks | b->bRooks) v += rook_eval(b, posval_rook_end, entry);
    v += king_eval(b, posval_king_end);
    if (d) v /= 16;
    s = b->sideToMove == WHITE ? v : -v;
    return s < lower ? lower : (s > upper ? upper : s);
}
