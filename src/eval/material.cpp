/*
 * Judges a position by which pieces are left, giving score terms from White's view and a draw
 * test. Piece sets are bit masks of the kinds present, so one comparison excludes every other
 * kind, and the counts then tell one piece from two.
 */
#include "board/board.h"
#include "eval/eval.h"
#include "eval/piece_terms.h"
#include "eval/side.h"

int Eval::imbalance(const Board* b) { return piece_terms::imbalanceTerm(b); }

namespace {
constexpr int PAWN_BIT = 1, KNIGHT_BIT = 2, BISHOP_BIT = 4, ROOK_BIT = 8, QUEEN_BIT = 16;

// The side's pieces besides pawns are exactly one rook / one knight or bishop.
bool loneRook(int set, const int* count) {
    return (set & ~PAWN_BIT) == ROOK_BIT && count[ROOK] == 1;
}
bool loneMinor(int set, const int* count) {
    return ((set & ~PAWN_BIT) == KNIGHT_BIT && count[KNIGHT] == 1) ||
           ((set & ~PAWN_BIT) == BISHOP_BIT && count[BISHOP] == 1);
}

// A lone rook pawn with bishops, none of which can ever cover the
// promotion square: the defending king holds the corner.
template <int C>
bool wrongRookPawn(const Board* b) {
    using S = Side<C>;
    if (S::pieceSet(b) != (PAWN_BIT | BISHOP_BIT) || S::count(b)[PAWN_P] != 1) return false;
    if (S::sign * b->material <= 0) return false;
    int f = fileOf(lsb(S::pawns(b)));
    if (f != 0 && f != 7) return false;
    U64 light = BBTables::whiteSquares;
    // rel(f) is f for White and f + 56 for Black, the promotion square on the pawn's file; a
    // bishop on that colour ends the match.
    U64 promoColour = (light & BBTables::bbmask[S::rel(f)]) ? light : ~light;
    return (S::bishops(b) & promoColour) == 0;
}

bool onlyMinors(int set) { return set && (set & ~(KNIGHT_BIT | BISHOP_BIT)) == 0; }
}  // namespace

int Eval::rookAgainstMinor(const Board* b) {
    // The union must hold a pawn of either side, a rook and one kind of minor: pawn, knight and
    // rook give 1 + 2 + 8 = 11.
    int both = b->whitePieceSet | b->blackPieceSet;
    if (both != (PAWN_BIT | KNIGHT_BIT | ROOK_BIT) && both != (PAWN_BIT | BISHOP_BIT | ROOK_BIT))
        return 0;
    if (loneRook(b->whitePieceSet, b->whiteCount) && loneMinor(b->blackPieceSet, b->blackCount))
        return weights->rookAgainstMinor;
    if (loneRook(b->blackPieceSet, b->blackCount) && loneMinor(b->whitePieceSet, b->whiteCount))
        return -weights->rookAgainstMinor;
    return 0;
}

int Eval::queenAdjust(const Board* b, int v) {
    // The term opposes the lead while the trailing side has a queen: 400 becomes 325 once it is
    // added.
    if (v >= 400 && b->blackCount[QUEEN]) return -75;
    if (v <= -400 && b->whiteCount[QUEEN]) return 75;
    return 0;
}

bool Eval::drawish(const Board* b) {
    // This must precede the pawn exit below, since the pattern needs a pawn on the board.
    if (wrongRookPawn<WHITE>(b) || wrongRookPawn<BLACK>(b)) return true;
    if (b->wPawns | b->bPawns) return false;
    if (b->material > 325 || b->material < -325) return false;
    if (b->nWhitePieces + b->nBlackPieces == 5) {
        // Three pieces besides the kings: the listed cases keep winning chances.
        int w = b->whitePieceSet, bl = b->blackPieceSet;
        if (bl == QUEEN_BIT && onlyMinors(w)) return false;
        if (w == QUEEN_BIT && onlyMinors(bl)) return false;
        if (b->blackCount[BISHOP] == 2 && w == KNIGHT_BIT) return false;
        if (b->whiteCount[BISHOP] == 2) return bl != KNIGHT_BIT;
        return true;
    }
    return true;
}
