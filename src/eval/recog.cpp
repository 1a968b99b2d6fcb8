#include "eval/recog.h"

#include "board/board.h"
#include "eval/kedb.h"

RecogTable RecogTable::recTableObject;

namespace {

using T = BBTables;
using R = RecogTable;

U64 corners() { return T::bbmask[A8] | T::bbmask[H8] | T::bbmask[A1] | T::bbmask[H1]; }
bool inCorner(int sq) { return (corners() & T::bbmask[sq]) != 0; }

// White is the strong side when it holds the recognizer's material.
bool whiteStrong(const Board* b, int strongSet) { return b->whitePieceSet == strongSet; }

// Squares next to the pawn side's promotion corners where a lone minor piece
// can still mate a king hemmed in by its own pawns.
U64 mateCorners(bool pawnSideIsBlack) {
    return pawnSideIsBlack ? T::bbmaskG1H1G2H2 | T::bbmaskA1B1A2B2
                           : T::bbmaskG8H8G7H7 | T::bbmaskA8B8A7B7;
}

// A single minor piece of the strong side against pawns: it cannot win, except
// near a corner where the pawns block their own king.
int minorAgainstPawns(const Board* b, int piece, int& score) {
    const bool white = whiteStrong(b, _piece_set_bit_mask[piece]);
    const int count = white ? b->whiteCount[piece] : b->blackCount[piece];
    if (count != 1) return R::REC_NONE;  // two minor pieces can win
    const int pawnKing = white ? b->blackKingSq : b->whiteKingSq;
    if (mateCorners(white) & T::bbmask[pawnKing]) return R::REC_NONE;
    score = 0;
    return (b->sideToMove == WHITE) == white ? R::REC_UPPER : R::REC_LOWER;
}

// The wrong rook pawn for colour C: all pawns on one rook file, no bishop of
// the promotion corner's colour, the defender's king in that corner.
template <int C>
bool wrongRookPawn(const Board* b) {
    const U64 pawns = b->pawnsOf<C>(), bishops = b->bishopsOf<C>();
    const int defender = C == WHITE ? b->blackKingSq : b->whiteKingSq;
    for (int file : {0, 7}) {
        if (pawns & ~T::filemask[file]) continue;
        const int corner = C == WHITE ? file : 56 + file;
        const U64 cornerColour =
            (T::whiteSquares & T::bbmask[corner]) ? T::whiteSquares : ~T::whiteSquares;
        return defender == corner && (bishops & cornerColour) == 0;
    }
    return false;
}

}  // namespace

void RecogTable::build_table() {
    owned[0] = std::make_unique<KK_Recognizer>();
    owned[1] = std::make_unique<KBK_Recognizer>();
    owned[2] = std::make_unique<KNK_Recognizer>();
    owned[3] = std::make_unique<KNKN_Recognizer>();
    owned[4] = std::make_unique<KPK_Recognizer>();
    owned[5] = std::make_unique<KBPK_Recognizer>();
    owned[6] = std::make_unique<KBKP_Recognizer>();
    owned[7] = std::make_unique<KNKP_Recognizer>();
    for (Recognizer*& e : table) e = nullptr;
    for (int i = 0; i < 8; ++i) {
        Recognizer* r = owned[i].get();
        table[r->w_mat() * 32 + r->b_mat()] = r;
        table[r->b_mat() * 32 + r->w_mat()] = r;
    }
}

RecogTable::Recognizer* RecogTable::lookup(const Board* b) const {
    return entry(b->whitePieceSet & 31, b->blackPieceSet & 31);
}

int RecogTable::KK_Recognizer::execute(const Board*) {
    score = 0;
    return REC_EXACT;
}

int RecogTable::KBK_Recognizer::execute(const Board* b) {
    score = 0;
    const bool white = whiteStrong(b, 4);
    return (white ? b->whiteCount[BISHOP] : b->blackCount[BISHOP]) == 1 ? REC_EXACT : REC_NONE;
}

int RecogTable::KNK_Recognizer::execute(const Board* b) {
    score = 0;
    const bool white = whiteStrong(b, 2);
    const int knights = white ? b->whiteCount[KNIGHT] : b->blackCount[KNIGHT];
    if (knights == 1) return REC_EXACT;
    if (knights != 2) return REC_NONE;
    const bool strongToMove = (b->sideToMove == WHITE) == white;
    const int lone = white ? b->blackKingSq : b->whiteKingSq;
    return strongToMove && inCorner(lone) ? REC_NONE : REC_EXACT;
}

int RecogTable::KNKN_Recognizer::execute(const Board* b) {
    score = 0;
    if (b->nWhitePieces != 2 || b->nBlackPieces != 2) return REC_NONE;
    const int waiting = b->sideToMove == WHITE ? b->blackKingSq : b->whiteKingSq;
    return inCorner(waiting) ? REC_NONE : REC_EXACT;
}

int RecogTable::KPK_Recognizer::execute(const Board* b) {
    score = 0;
    if (b->nWhitePieces + b->nBlackPieces != 3) return REC_NONE;
    const KEDB& db = KEDB::kedbObject;
    if (!db.query_kpk(db.kpk_index(b))) return REC_EXACT;
    const bool white = b->wPawns != 0;
    const int k = white ? rowOf(lsb(b->wPawns)) : 7 - rowOf(msb(b->bPawns));
    const int v = _piece_val[QUEEN] - _piece_val[PAWN_P] - 10 * k;
    if ((b->sideToMove == WHITE) == white) {
        score = v;
        return REC_LOWER;
    }
    score = -v;
    return REC_UPPER;
}

int RecogTable::KBPK_Recognizer::execute(const Board* b) {
    score = 0;
    const bool drawn = whiteStrong(b, 5) ? wrongRookPawn<WHITE>(b) : wrongRookPawn<BLACK>(b);
    return drawn ? REC_EXACT : REC_NONE;
}

int RecogTable::KBKP_Recognizer::execute(const Board* b) {
    score = 0;
    return minorAgainstPawns(b, BISHOP, score);
}

int RecogTable::KNKP_Recognizer::execute(const Board* b) {
    score = 0;
    return minorAgainstPawns(b, KNIGHT, score);
}
