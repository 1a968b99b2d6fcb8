// Attack sets, pins and the pseudo-legality test of stored moves.
#include "board/board.h"

using T = BBTables;

// Finds the attackers by looking outwards from sq: a knight, king or slider of colour C attacks sq
// when the same piece on sq would reach it. Pawns capture one way only, so the other colour's
// table is used: for sq 36 (e4) the white attackers stand on 43 and 45, which is
// blackPawnCaps[36]. Pins are ignored.
template <int C>
U64 Board::attackersOf(int sq) const {
    U64 a = pawnsOf<C>() & (C == WHITE ? T::blackPawnCaps[sq] : T::whitePawnCaps[sq]);
    a |= knightsOf<C>() & T::knight_attacks[sq];
    const U64 rq = rooksOf<C>() | queensOf<C>();
    if (rq & T::filerank_mask[sq])
        a |= rq & (rankAttacksOcc(sq, occupied()) | fileAttacksOcc(sq, occ90()));
    const U64 bq = bishopsOf<C>() | queensOf<C>();
    if (bq & T::alldiag_mask[sq])
        a |= bq & (diagH8A1AttacksOcc(sq, occ45C()) | diagH1A8AttacksOcc(sq, occ45AC()));
    return a | (kingOf<C>() & T::king_attacks[sq]);
}
template U64 Board::attackersOf<WHITE>(int) const;
template U64 Board::attackersOf<BLACK>(int) const;

U64 Board::getAttackBoard(int sq, int c) const {
    return c == WHITE ? attackersOf<WHITE>(sq) : attackersOf<BLACK>(sq);
}

// Here c is the side whose king is attacked, while getAttackBoard takes the attacking side; the
// result is the set of pieces giving check to c, empty when there is none.
U64 Board::getKingAttackBoard(int c) const {
    return c == WHITE ? attackersOf<BLACK>(whiteKingSq) : attackersOf<WHITE>(blackKingSq);
}

// Adds to attackers the sliders of both colours that lineAttacks reaches from sq and that are
// still in candidates. Types 1 and 2 take rooks, 3 and 4 bishops, and queens fit either. Other
// types leave attackers as it was.
void Board::updateAttacks(Bitboard& attackers, Bitboard& candidates, int sq, int lineType) const {
    if (lineType < 1 || lineType > 4) return;
    U64 sliders = wQueens | bQueens | (lineType <= 2 ? wRooks | bRooks : wBishops | bBishops);
    attackers.bb |= lineAttacks(sq, lineType) & candidates.bb & sliders;
}

// Looks from sq both ways along the line it shares with target. The piece on sq is pinned when
// target is visible on one side and a matching slider of By on the other. With the white king on
// 60 (e1), sq 36 (e4) and a black rook on 4 (e8), the file attacks from 36 hold both 60 and 4, so
// the result is 2. Otherwise it is 0.
template <int By>
int Board::pinnedBy(int sq, int target) const {
    const int t = T::direction[sq][target];
    if (t == 0) return 0;
    U64 line = lineAttacks(sq, t);
    if (!(line & T::bbmask[target])) return 0;
    U64 sliders = queensOf<By>() | (t <= 2 ? rooksOf<By>() : bishopsOf<By>());
    return (line & sliders) ? t : 0;
}
template int Board::pinnedBy<WHITE>(int, int) const;
template int Board::pinnedBy<BLACK>(int, int) const;

int Board::pinnedByWhitePiece(int sq, int target) const { return pinnedBy<WHITE>(sq, target); }
int Board::pinnedByBlackPiece(int sq, int target) const { return pinnedBy<BLACK>(sq, target); }
int Board::pinnedToWhiteKing(int sq) const { return pinnedBy<BLACK>(sq, whiteKingSq); }
int Board::pinnedToBlackKing(int sq) const { return pinnedBy<WHITE>(sq, blackKingSq); }

// A stored move (hash move, killer) is checked against the current position.
// Beyond the listed rules the word must also have the shape the generators
// give it, so that a word from another position can never be played wrongly.
template <int C>
bool Board::moveLegalT(Move m) {
    constexpr int O = C ^ 3;
    constexpr int up = C == WHITE ? -8 : 8;
    emptySquares = ~occupied();
    const int from = m.from(), to = m.to(), piece = m.piece();
    // The squares index 64-entry tables from here on, so their range is tested before the first
    // use.
    if (from > 63 || to > 63 || from == to || (m.m >> 30)) return false;
    const U64 toMask = T::bbmask[to];

    // The moving piece.
    if (piece < PAWN_P || piece > KING) return false;
    if (piece == KING) {
        if (kingSqOf<C>() != from) return false;
    } else {
        U64 set = piece == PAWN_P   ? pawnsOf<C>()
                  : piece == KNIGHT ? knightsOf<C>()
                  : piece == BISHOP ? bishopsOf<C>()
                  : piece == ROOK   ? rooksOf<C>()
                                    : queensOf<C>();
        if (!(set & T::bbmask[from])) return false;
    }
    // The destination: a capture names the piece there (never the king).
    const int cap = m.capPiece();
    if (m.has(Move::CAP)) {
        if (cap < PAWN_P || cap > QUEEN) return false;
        U64 set = cap == PAWN_P   ? pawnsOf<O>()
                  : cap == KNIGHT ? knightsOf<O>()
                  : cap == BISHOP ? bishopsOf<O>()
                  : cap == ROOK   ? rooksOf<O>()
                                  : queensOf<O>();
        if (!(set & toMask)) return false;
    } else {
        if (!(emptySquares & toMask)) return false;
        // En passant lands on an empty square without the CAP flag, so it alone may name a
        // captured pawn here.
        if (cap != 0 && !(m.has(Move::EP_CAP) && cap == PAWN_P)) return false;
    }
    if (m.has(Move::PAWN) != (piece == PAWN_P)) return false;
    if (m.has(Move::CSTL) && piece != KING) return false;
    if (piece != PAWN_P && m.has(Move::EP_CAP | Move::DBL_STEP | Move::PROM)) return false;

    if (m.has(Move::CSTL)) {
        if (m.has(Move::CAP)) return false;
        constexpr int home = C == WHITE ? E1 : E8;
        if (from != home) return false;
        if (to == home + 2) {
            constexpr int right = C == WHITE ? WK_CASTLE : BK_CASTLE;
            const U64 between = C == WHITE ? T::bbmaskF1G1 : T::bbmaskF8G8;
            if (!(castleRights & right) || (occupied() & between)) return false;
            if (!(rooksOf<C>() & T::bbmask[home + 3])) return false;
            return !attackedBy<O>(home + 1) && !attackedBy<O>(home + 2) && !attackedBy<O>(home);
        }
        if (to == home - 2) {
            constexpr int right = C == WHITE ? WQ_CASTLE : BQ_CASTLE;
            // Three squares must be empty, but only the two the king touches, and its home, are
            // tested for attack: the rook may pass over an attacked b-file square.
            const U64 between = C == WHITE ? T::bbmaskB1C1D1 : T::bbmaskB8C8D8;
            if (!(castleRights & right) || (occupied() & between)) return false;
            if (!(rooksOf<C>() & T::bbmask[home - 4])) return false;
            return !attackedBy<O>(home - 2) && !attackedBy<O>(home - 1) && !attackedBy<O>(home);
        }
        return false;
    }
    if (piece == PAWN_P) {
        constexpr int lastRow = C == WHITE ? 0 : 7, startRow = C == WHITE ? 6 : 1;
        if (m.has(Move::PROM) != (rowOf(to) == lastRow)) return false;
        if (m.has(Move::EP_CAP)) {
            if (m.has(Move::CAP | Move::DBL_STEP | Move::PROM) || cap != PAWN_P) return false;
            const U64 caps = C == WHITE ? T::whitePawnCaps[from] : T::blackPawnCaps[from];
            // The captured pawn stands one step behind the target. White's e5xd6 goes from 28 to
            // 19, and the black pawn must be on 19 + 8 = 27 (d5).
            return to == epSquare && (caps & toMask) && (pawnsOf<O>() & T::bbmask[to - up]);
        }
        if (m.has(Move::CAP)) {
            if (m.has(Move::DBL_STEP)) return false;
            const U64 caps = C == WHITE ? T::whitePawnCaps[from] : T::blackPawnCaps[from];
            return caps & toMask;
        }
        if (m.has(Move::DBL_STEP))
            return rowOf(from) == startRow && to == from + 2 * up &&
                   (emptySquares & T::bbmask[from + up]);
        return to == from + up;
    }
    if (m.has(Move::PROM)) return false;
    switch (piece) {
        case KNIGHT:
            return T::knight_attacks[from] & toMask;
        case KING:
            return T::king_attacks[from] & toMask;
        default:
            break;
    }
    // A queen passes both type tests and needs just a shared line. Unaligned squares must be
    // refused by dir == 0, since squaresBetween is empty for them too and would look like a clear
    // path.
    const int dir = T::direction[from][to];
    if (piece == ROOK && dir != 1 && dir != 2) return false;
    if (piece == BISHOP && dir != 3 && dir != 4) return false;
    if (dir == 0) return false;
    return !(T::squaresBetween[from][to] & occupied());
}

bool Board::whiteMoveLegal(Move m) { return moveLegalT<WHITE>(m); }
bool Board::blackMoveLegal(Move m) { return moveLegalT<BLACK>(m); }

// Rejects the empty move, then tests shape and movement for the side to move. Apart from castling,
// it does not test whether the own king ends up attacked.
bool Board::isLegal(Move m) {
    if (m.sameAs(Move())) return false;
    return sideToMove == WHITE ? moveLegalT<WHITE>(m) : moveLegalT<BLACK>(m);
}

// Takes the enemy sliders that would hit the king on an empty board, then looks at what stands
// between. A single piece there, of the king's colour, is pinned: with the king on 60, a bishop on
// 44 and an enemy rook on 4, the occupied squares between are just 44.
template <int C>
U64 Board::pinnedToKingT() const {
    constexpr int O = C ^ 3;
    const int k = kingSqOf<C>();
    const U64 occ = occupied();
    U64 snipers = ((rooksOf<O>() | queensOf<O>()) & T::filerank_mask[k]) |
                  ((bishopsOf<O>() | queensOf<O>()) & T::alldiag_mask[k]);
    U64 pinned = 0;
    while (snipers) {
        const U64 between = T::squaresBetween[k][popLSB(snipers)] & occ;
        // Clearing the lowest bit leaves nothing only when one piece stands between; an enemy
        // piece alone there is no pin and is masked out.
        if (between && !(between & (between - 1))) pinned |= between & piecesOf<C>();
    }
    return pinned;
}

U64 Board::pinnedPieces() const {
    return sideToMove == WHITE ? pinnedToKingT<WHITE>() : pinnedToKingT<BLACK>();
}

// Needs a pseudo-legal move of the side to move, which must not be in check, and pinned from
// pinnedPieces() on this same position.
template <int C>
bool Board::legalOutOfCheckT(Move m, U64 pinned) {
    constexpr int O = C ^ 3;
    const int from = m.from(), to = m.to();
    // Not in check, no slider reaches the king's square: none can reach a
    // target behind it either. Castling was tested on its way by the generator.
    if (m.piece() == KING) return !attackedBy<O>(to);
    if (m.has(Move::EP_CAP)) {  // two pawns leave the line: rare, made and tested
        makemove(m);
        const bool ok = positionLegal();
        takebackmove();
        return ok;
    }
    if (!(pinned & T::bbmask[from])) return true;
    // A line through the king is fixed by its type.
    const int k = kingSqOf<C>();
    // With the king on e1, a rook pinned on e4 may go to e7, as both squares have type 2; d4 has
    // type 0 and fails.
    return T::direction[k][to] == T::direction[k][from];
}

bool Board::legalOutOfCheckTested(Move m, U64 pinned) {
    return sideToMove == WHITE ? legalOutOfCheckT<WHITE>(m, pinned)
                               : legalOutOfCheckT<BLACK>(m, pinned);
}

namespace {
// Whether a slider of piece code p moves along line type d (1, 2 rank and file; 3, 4 diagonals).
constexpr bool slidesAlong(int p, int d) {
    return d != 0 && (p == QUEEN || (p == ROOK && d <= 2) || (p == BISHOP && d >= 3));
}
}  // namespace

// The opponent was not in check before the move: a check afterwards comes
// from the moved (or promoted) piece, the castling rook, or a slider behind
// the square the piece left.
template <int C>
bool Board::givesCheckT(Move m) {
    constexpr int O = C ^ 3;
    if (m.has(Move::EP_CAP)) {
        makemove(m);
        const bool check = inCheck();
        takebackmove();
        return check;
    }
    const int ek = kingSqOf<O>(), from = m.from(), to = m.to();
    const U64 king = T::bbmask[ek];
    U64 occ = (occupied() ^ T::bbmask[from]) | T::bbmask[to];
    const int piece = m.has(Move::PROM) ? m.promPiece() : m.piece();
    switch (piece) {
        case PAWN_P:
            if ((C == WHITE ? T::whitePawnCaps[to] : T::blackPawnCaps[to]) & king) return true;
            break;
        case KNIGHT:
            if (T::knight_attacks[to] & king) return true;
            break;
        case KING:
            if (m.has(Move::CSTL)) {
                const bool kingSide = to > from;
                const int rookFrom = kingSide ? from + 3 : from - 4;
                const int rookTo = kingSide ? from + 1 : from - 1;
                // After White castles short the rook stands on 61, so a black king on 5 is in
                // check if the f-file between is empty. The line search below also needs this
                // occupancy.
                const U64 after = (occ ^ T::bbmask[rookFrom]) | T::bbmask[rookTo];
                if (slidesAlong(ROOK, T::direction[rookTo][ek]) &&
                    !(T::squaresBetween[rookTo][ek] & after))
                    return true;
                occ = after;
            }
            break;
        default:
            if (slidesAlong(piece, T::direction[to][ek]) && !(T::squaresBetween[to][ek] & occ))
                return true;
    }
    // Discovered check: the square left must share a line with the enemy king, and the piece must
    // not stay on that line.
    const int d = T::direction[ek][from];
    if (d == 0 || T::direction[ek][to] == d) return false;
    U64 sliders = ((d <= 2 ? rooksOf<C>() : bishopsOf<C>()) | queensOf<C>()) & ~T::bbmask[from];
    while (sliders) {
        const int s = popLSB(sliders);
        const U64 between = T::squaresBetween[ek][s];
        // A knight leaving 36 opens the file from a rook on 60 to a king on 4: 36 lies between
        // them, and with its bit cleared nothing in occ blocks.
        if (T::direction[ek][s] == d && (between & T::bbmask[from]) && !(between & occ))
            return true;
    }
    return false;
}

bool Board::givesCheck(Move m) {
    return sideToMove == WHITE ? givesCheckT<WHITE>(m) : givesCheckT<BLACK>(m);
}
