/*
 * Gives the inline piece terms out-of-line definitions that other sources can call, each
 * forwarding its arguments and returning White's total less Black's.
 */
#include "eval/piece_terms.h"

using namespace piece_terms;

int Eval::knight_eval(const Board* b, const int* table, const PTTe* entry, int phase) {
    return knightTerms(b, table, entry, phase);
}

int Eval::bishop_eval(const Board* b, const int* table) { return bishopTerms(b, table); }

int Eval::rook_eval(const Board* b, const int* table, const PTTe* entry) {
    return rookTerms(b, table, entry);
}

int Eval::queen_eval(const Board* b) { return queenTerms(b); }
