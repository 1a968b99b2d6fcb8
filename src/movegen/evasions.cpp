// Check evasions: exactly the legal answers to a check.
#include "board/board.h"
#include "movegen/movegen_util.h"

using T = BBTables;
using namespace movegen;

// Finds the checkers, adds the king's moves, and against a single checker also the captures of it
// and the moves onto its line. Each move is tested before it is added, because perft counts the
// list at depth 1 without another legality test.
template <int C>
void Board::genKingEvasionsT(int ply) {
    constexpr int O = C ^ 3;
    constexpr bool HIGH = C == WHITE;  // white: checkers, king targets, defenders from h1
    constexpr int up = C == WHITE ? -8 : 8;
    MoveStack& st = stacks[ply];
    st.moveCount = 0;
    emptySquares = ~occupied();
    genStack = &st;
    MoveSink out(st);

    const int K = kingSqOf<C>();
    // An adjacent enemy king (only in a broken set-up) is never a checker to capture.
    const U64 checkers = attackersOf<O>(K) & ~kingOf<O>();
    // A pawn gets line type 0, since it does not attack along a line through the king. A king step
    // always has a non-zero type, so 0 never rules one out below.
    auto lineType = [&](int q) { return (pawnsOf<O>() & T::bbmask[q]) ? 0 : T::direction[q][K]; };
    int n = 0, l = 0, h = 0, q = -1;
    {
        U64 c = checkers;
        if (c) {
            q = popNext<HIGH>(c);
            l = lineType(q);
            n = 1;
            if (c) {
                h = lineType(popNext<HIGH>(c));
                n = c ? 3 : 2;
            }
        }
    }

    // King moves. The king leaves the occupancy while its targets are tested,
    // so no slider can hide behind it.
    {
        const U64 kingBit = T::bbmask[K];
        U64& own = piecesOf<C>();
        U64& own90 = C == WHITE ? wPiec90C : bPiec90C;
        U64& own45 = C == WHITE ? wPiec45C : bPiec45C;
        U64& own45A = C == WHITE ? wPiec45AC : bPiec45AC;
        // The rotated copies must lose the king as well, because the file and diagonal look-ups
        // read them. The same four XORs after the loop put it back.
        own ^= kingBit;
        own90 ^= T::bbmask90C[K];
        own45 ^= T::bbmask45C[K];
        own45A ^= T::bbmask45AC[K];
        U64 targets = T::king_attacks[K] & ~own & ~kingOf<O>();
        while (targets) {
            const int t = popNext<HIGH>(targets);
            const U64 bit = T::bbmask[t];
            const int d = T::direction[t][K];
            // A step along a checking slider's line stays attacked, toward it or away, so it is
            // dropped without the attack test. Taking the checker is also such a step and must go
            // on to attackedBy, which finds a protected checker.
            if (!(checkers & bit) && (d == l || d == h)) continue;
            if (attackedBy<O>(t)) continue;
            if (piecesOf<O>() & bit)
                out.add(Move::make(K, t, KING, capturedCode(*this, t), Move::CAP));
            else
                out.add(Move::make(K, t, KING));
        }
        own ^= kingBit;
        own90 ^= T::bbmask90C[K];
        own45 ^= T::bbmask45C[K];
        own45A ^= T::bbmask45AC[K];
    }
    // No capture or block answers two checkers at once, so the king moves are then the whole list.
    if (n != 1) return;

    // One checker: capture it or step into its line.
    const U64 qBit = T::bbmask[q];
    const int cq = capturedCode(*this, q);
    const U64 pawns = pawnsOf<C>();
    const U64 empty = emptySquares;
    constexpr int lastRow = C == WHITE ? 0 : 7;
    // Zero means no en-passant square. After e7-e5 epSquare is 20 (e6) in row 2, and the black
    // pawn must stand on 20 + 8 = 28 (e5).
    const bool epValid = epSquare && rowOf(epSquare) == (C == WHITE ? 2 : 5) &&
                         (pawnsOf<O>() & T::bbmask[epSquare - up]) && (empty & T::bbmask[epSquare]);
    const U64 epTakers =
        epValid ? pawns & (C == WHITE ? T::blackPawnCaps[epSquare] : T::whitePawnCaps[epSquare])
                : 0;

    // An en-passant capture also empties the captured pawn's square, which
    // may open a line to the king: it is tested on the board itself.
    auto epSafe = [&](Move m) {
        updateBitboards(m, false);
        const bool safe = !attackedBy<O>(K);
        updateBitboards(m, true);
        return safe;
    };

    // A pawn's check cannot be blocked, so only its own square counts.
    U64 squares = qBit | (cq == PAWN_P ? 0 : T::squaresBetween[q][K]);
    const U64 occ = occupied(), o90 = occ90(), o45 = occ45C(), o45A = occ45AC();
    while (squares) {
        const int R = popNext<!HIGH>(squares);
        const bool capture = R == q;
        U64 defenders;
        if (capture) {
            defenders = attackersOf<C>(R) & ~kingOf<C>();
        } else {
            const U64 rq = rooksOf<C>() | queensOf<C>();
            const U64 bq = bishopsOf<C>() | queensOf<C>();
            // attackersOf would not do for an empty square: it counts the diagonal attacks of
            // pawns, which reach it only en passant, and not their pushes.
            defenders = (rq & (rankAttacksOcc(R, occ) | fileAttacksOcc(R, o90))) |
                        (knightsOf<C>() & T::knight_attacks[R]) |
                        (bq & (diagH8A1AttacksOcc(R, o45) | diagH1A8AttacksOcc(R, o45A)));
            const int row = rowOf(R);
            // Keeps the index R - up on the board: for white, R = 60 (e1) would give 68.
            const bool pushable = C == WHITE ? row < 6 : row > 1;
            if (pushable && (pawns & T::bbmask[R - up])) defenders |= T::bbmask[R - up];
            // White blocking on 36 (e4) needs 44 (e3) empty and a pawn on 52 (e2).
            if (row == (C == WHITE ? 4 : 3) && (empty & T::bbmask[R - up]) &&
                (pawns & T::bbmask[R - 2 * up]))
                defenders |= T::bbmask[R - 2 * up];
            if (R == epSquare) defenders |= epTakers;
        }
        while (defenders) {
            const int d = popNext<HIGH>(defenders);
            // A pinned piece may move only along its pin line, where it can neither take nor block
            // another checker.
            if (pinnedBy<O>(d, K)) continue;
            const U64 dBit = T::bbmask[d];
            if (pawns & dBit) {
                uint32_t flags = Move::PAWN;
                int cap = 0;
                if (capture) {
                    flags |= Move::CAP;
                    cap = cq;
                } else if (fileOf(d) != fileOf(R)) {
                    flags |= Move::EP_CAP;
                    cap = PAWN_P;
                } else if (d == R - 2 * up) {
                    flags |= Move::DBL_STEP;
                }
                if (rowOf(R) == lastRow) {
                    addPromotions(out, d, R, cap, flags);
                } else {
                    const Move m = Move::make(d, R, PAWN_P, cap, flags);
                    if (!(flags & Move::EP_CAP) || epSafe(m)) out.add(m);
                }
                continue;
            }
            const int piece = (knightsOf<C>() & dBit)   ? KNIGHT
                              : (bishopsOf<C>() & dBit) ? BISHOP
                              : (rooksOf<C>() & dBit)   ? ROOK
                                                        : QUEEN;
            out.add(capture ? Move::make(d, R, piece, cq, Move::CAP) : Move::make(d, R, piece));
        }
    }

    // The checker is the pawn that has just made a double step.
    if (cq == PAWN_P && epValid && q == epSquare - up) {
        // The capture lands behind the checker, not on it, so the loop above, which visited just
        // the checker's square, has not added it.
        U64 takers = epTakers;
        while (takers) {
            const int d = popNext<!HIGH>(takers);
            if (pinnedBy<O>(d, K)) continue;
            const Move m = Move::make(d, epSquare, PAWN_P, PAWN_P, Move::PAWN | Move::EP_CAP);
            if (epSafe(m)) out.add(m);
        }
    }
}

void Board::genKingEvasions(int ply) {
    if (sideToMove == WHITE)
        genKingEvasionsT<WHITE>(ply);
    else
        genKingEvasionsT<BLACK>(ply);
}
