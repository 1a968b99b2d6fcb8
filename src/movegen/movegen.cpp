// Pseudo-legal move generation by piece family.
#include "board/board.h"
#include "movegen/movegen_util.h"

using T = BBTables;
using namespace movegen;

namespace {
// Chooses the movers and the attack look-up of genPieceT at compile time. Queens belong to both
// slider families, and each family adds only its own lines, so no queen move appears twice.
enum Family { FILE_RANK = 0, DIAGONAL = 1, KNIGHTS = 2, KINGS = 3 };
}

// Inline into the capture generator, which runs at every quiescence node.
template <int C>
[[gnu::always_inline]] inline int Board::genPawnCapsT() {
    // Returns 0 as soon as a capture would take the king, which means that the position is
    // illegal; the moves added so far stay in the list, as the sink stores its count on leaving.
    constexpr int O = C ^ 3;
    constexpr bool HIGH = C == WHITE;  // white scans from h1, black from a8
    MoveSink out(*genStack);
    const U64 pawns = pawnsOf<C>(), enemy = piecesOf<O>();
    constexpr U64 lastRank = C == WHITE ? 0xFFull : 0xFFull << 56;

    // a. toward the a-file, b. toward the h-file.
    for (int side = 0; side < 2; ++side) {
        U64 targets;
        int back;
        if constexpr (C == WHITE) {
            // Masking out the edge file stops a shift from wrapping round the board: a pawn on 32
            // (a4) shifted by 9 would land on 23 (h6). From 36 (e4) the targets are 27 (d5) and 29
            // (f5), and adding back, 9 or 7, returns to 36.
            targets = side == 0 ? (pawns & T::bbmaskBCDEFGH) >> 9 : (pawns & T::bbmaskABCDEFG) >> 7;
            back = side == 0 ? 9 : 7;
        } else {
            targets = side == 0 ? (pawns & T::bbmaskBCDEFGH) << 7 : (pawns & T::bbmaskABCDEFG) << 9;
            back = side == 0 ? -7 : -9;
        }
        targets &= enemy;
        while (targets) {
            const int to = popNext<HIGH>(targets);
            const int cap = capturedCode(*this, to);
            if (cap == KING) return 0;
            const uint32_t flags = Move::PAWN | Move::CAP;
            if (T::bbmask[to] & lastRank)
                addPromotions(out, to + back, to, cap, flags);
            else
                out.add(Move::make(to + back, to, PAWN_P, cap, flags), captureKey(cap, PAWN_P));
        }
    }

    // c. en passant; the target must be a square a pawn has just passed.
    if (epSquare && rowOf(epSquare) == (C == WHITE ? 2 : 5) &&
        (pawnsOf<O>() & T::bbmask[C == WHITE ? epSquare + 8 : epSquare - 8]) &&
        (emptySquares & T::bbmask[epSquare])) {
        // The squares a black pawn on epSquare would attack are just those from which a white pawn
        // can capture there, hence the other colour's table. Whether the capture exposes the own
        // king is not tested here.
        U64 takers = pawns & (C == WHITE ? T::blackPawnCaps[epSquare] : T::whitePawnCaps[epSquare]);
        while (takers) {
            const int from = popNext<HIGH>(takers);
            out.add(Move::make(from, epSquare, PAWN_P, PAWN_P, Move::PAWN | Move::EP_CAP),
                    captureKey(PAWN_P, PAWN_P));
        }
    }

    // d. promotions by a push: white from a7 on, black from h2 on.
    U64 pushes = C == WHITE ? ((pawns & T::rankmask[1]) >> 8) & emptySquares
                            : ((pawns & T::rankmask[6]) << 8) & emptySquares;
    // Push promotions are added with the captures, so a captures-only search sees them too;
    // genPawnNonCapsT leaves out the pawns one step from promotion to avoid duplicates.
    while (pushes) {
        const int to = popNext<!HIGH>(pushes);
        addPromotions(out, C == WHITE ? to + 8 : to - 8, to, 0, Move::PAWN);
    }
    return 1;
}

// Adds single and double steps that do not promote. It cannot meet a king, so the result is always
// 1.
template <int C>
int Board::genPawnNonCapsT() {
    MoveSink out(*genStack);
    const U64 pawns = pawnsOf<C>();
    // Pushes of both colours run from h1 toward a8, each followed by its double step.
    U64 targets = C == WHITE ? ((pawns & ~T::rankmask[1]) >> 8) & emptySquares
                             : ((pawns & ~T::rankmask[6]) << 8) & emptySquares;
    constexpr int up = C == WHITE ? -8 : 8;
    constexpr int startRow = C == WHITE ? 6 : 1;
    while (targets) {
        const int to = popNext<true>(targets);
        const int from = to - up;
        out.add(Move::make(from, to, PAWN_P, 0, Move::PAWN));
        // The square passed over is already known to be empty, because it is the single step's
        // target. From 52 (e2) that is 44, and only 36 (e4) is left to test.
        if (rowOf(from) == startRow && (emptySquares & T::bbmask[to + up]))
            out.add(Move::make(from, to + up, PAWN_P, 0, Move::PAWN | Move::DBL_STEP));
    }
    return 1;
}

// One body for the pieces other than pawns; Quiet and Caps decide at compile time which loops
// exist. Each piece adds its quiet moves before its captures. The moves are pseudo-legal: neither
// pins nor attacked king targets are checked. A capture of the king ends the family with 0.
template <int C, int Family, bool Quiet, bool Caps>
int Board::genPieceT() {
    constexpr int O = C ^ 3;
    constexpr bool HIGH = C == WHITE;
    // Targets of the file/rank moves with quiet moves run from h1 for both colours.
    constexpr bool TARGET_HIGH = (Family == FILE_RANK && Quiet) ? true : HIGH;
    MoveSink out(*genStack);
    const U64 enemy = piecesOf<O>(), empty = emptySquares;
    const U64 occ = occupied(), o90 = occ90(), o45 = occ45C(), o45A = occ45AC();
    const U64 queens = queensOf<C>();
    U64 movers = Family == FILE_RANK  ? rooksOf<C>() | queens
                 : Family == DIAGONAL ? bishopsOf<C>() | queens
                 : Family == KNIGHTS  ? knightsOf<C>()
                                      : kingOf<C>();
    while (movers) {
        // The king's square is read directly, and clearing movers ends the loop after its single
        // pass.
        const int from = Family == KINGS ? kingSqOf<C>() : popNext<HIGH>(movers);
        if (Family == KINGS) movers = 0;
        // Captures only: a slider with no enemy piece on its lines has none.
        if constexpr (!Quiet && Family == FILE_RANK)
            if (!(enemy & T::filerank_mask[from])) continue;
        if constexpr (!Quiet && Family == DIAGONAL)
            if (!(enemy & T::alldiag_mask[from])) continue;
        U64 att;
        int piece;
        if constexpr (Family == FILE_RANK) {
            att = rankAttacksOcc(from, occ) | fileAttacksOcc(from, o90);
            // Rooks and queens share the mover set, so the board array tells which one stands
            // here.
            piece = pieceOn[from];  // rook or queen
        } else if constexpr (Family == DIAGONAL) {
            att = diagH8A1AttacksOcc(from, o45) | diagH1A8AttacksOcc(from, o45A);
            piece = pieceOn[from];  // bishop or queen
        } else if constexpr (Family == KNIGHTS) {
            att = T::knight_attacks[from];
            piece = KNIGHT;
        } else {
            att = T::king_attacks[from];
            piece = KING;
        }
        if constexpr (Quiet) {
            U64 quiet = att & empty;
            while (quiet) out.add(Move::make(from, popNext<TARGET_HIGH>(quiet), piece));
        }
        if constexpr (Caps) {
            U64 caps = att & enemy;
            while (caps) {
                const int to = popNext<TARGET_HIGH>(caps);
                const int cap = capturedCode(*this, to);
                if (cap == KING) return 0;
                out.add(Move::make(from, to, piece, cap, Move::CAP), captureKey(cap, piece));
            }
        }
    }
    return 1;
}

// Castling is tested in full here, unlike the other king moves, because an attack on the square
// the king crosses cannot be seen from the final position.
template <int C>
void Board::genCastlingT() {
    constexpr int O = C ^ 3;
    constexpr int home = C == WHITE ? E1 : E8;
    constexpr int kingSide = C == WHITE ? WK_CASTLE : BK_CASTLE;
    constexpr int queenSide = C == WHITE ? WQ_CASTLE : BQ_CASTLE;
    if (!(castleRights & (kingSide | queenSide)) || kingSqOf<C>() != home) return;
    const U64 occ = occupied(), rooks = rooksOf<C>();
    MoveSink out(*genStack);
    // For white home is 60: 61 and 62 must be empty and not attacked, the rook must stand on 63,
    // and the king must not be in check.
    if ((castleRights & kingSide) && !(occ & (C == WHITE ? T::bbmaskF1G1 : T::bbmaskF8G8)) &&
        (rooks & T::bbmask[home + 3]) && !attackedBy<O>(home + 1) && !attackedBy<O>(home + 2) &&
        !attackedBy<O>(home))
        out.add(Move::make(home, home + 2, KING, 0, Move::CSTL));
    // The king crosses only 59 and 58, so 57 (b1) must be empty but may be attacked. The rook is
    // expected on 56.
    if ((castleRights & queenSide) && !(occ & (C == WHITE ? T::bbmaskB1C1D1 : T::bbmaskB8C8D8)) &&
        (rooks & T::bbmask[home - 4]) && !attackedBy<O>(home - 2) && !attackedBy<O>(home - 1) &&
        !attackedBy<O>(home))
        out.add(Move::make(home, home - 2, KING, 0, Move::CSTL));
}

// ---- the named twins ----
int Board::genWhitePawnCaps(int) { return genPawnCapsT<WHITE>(); }
// The ply argument of these twins is unused: they append to genStack and read emptySquares, so gen
// or genCaps must have set both for the current position first.
int Board::genBlackPawnCaps(int) { return genPawnCapsT<BLACK>(); }
int Board::genWhitePawnNonCaps(int) { return genPawnNonCapsT<WHITE>(); }
int Board::genBlackPawnNonCaps(int) { return genPawnNonCapsT<BLACK>(); }
int Board::genWhiteFileRankCaps(int) { return genPieceT<WHITE, FILE_RANK, false, true>(); }
int Board::genBlackFileRankCaps(int) { return genPieceT<BLACK, FILE_RANK, false, true>(); }
int Board::genWhiteDiagonalCaps(int) { return genPieceT<WHITE, DIAGONAL, false, true>(); }
int Board::genBlackDiagonalCaps(int) { return genPieceT<BLACK, DIAGONAL, false, true>(); }
int Board::genWhiteKnightCaps(int) { return genPieceT<WHITE, KNIGHTS, false, true>(); }
int Board::genBlackKnightCaps(int) { return genPieceT<BLACK, KNIGHTS, false, true>(); }
int Board::genWhiteKingCaps(int) { return genPieceT<WHITE, KINGS, false, true>(); }
int Board::genBlackKingCaps(int) { return genPieceT<BLACK, KINGS, false, true>(); }

// With all false the captures are left out, for a list that already holds them.
int Board::genWhiteFileRankAttacks(int, bool all) {
    return all ? genPieceT<WHITE, FILE_RANK, true, true>()
               : genPieceT<WHITE, FILE_RANK, true, false>();
}
int Board::genBlackFileRankAttacks(int, bool all) {
    return all ? genPieceT<BLACK, FILE_RANK, true, true>()
               : genPieceT<BLACK, FILE_RANK, true, false>();
}
int Board::genWhiteDiagonalAttacks(int, bool all) {
    return all ? genPieceT<WHITE, DIAGONAL, true, true>()
               : genPieceT<WHITE, DIAGONAL, true, false>();
}
int Board::genBlackDiagonalAttacks(int, bool all) {
    return all ? genPieceT<BLACK, DIAGONAL, true, true>()
               : genPieceT<BLACK, DIAGONAL, true, false>();
}
int Board::genWhiteKnightAttacks(int, bool all) {
    return all ? genPieceT<WHITE, KNIGHTS, true, true>() : genPieceT<WHITE, KNIGHTS, true, false>();
}
int Board::genBlackKnightAttacks(int, bool all) {
    return all ? genPieceT<BLACK, KNIGHTS, true, true>() : genPieceT<BLACK, KNIGHTS, true, false>();
}
// Castling counts as a quiet move and is added for both values of all, but not when the king
// family stopped at a capture of the enemy king.
int Board::genWhiteKingAttacks(int, bool all) {
    int r = all ? genPieceT<WHITE, KINGS, true, true>() : genPieceT<WHITE, KINGS, true, false>();
    if (r) genCastlingT<WHITE>();
    return r;
}
int Board::genBlackKingAttacks(int, bool all) {
    int r = all ? genPieceT<BLACK, KINGS, true, true>() : genPieceT<BLACK, KINGS, true, false>();
    if (r) genCastlingT<BLACK>();
    return r;
}

// ---- entry points ----
int Board::gen(int ply, bool all) {
    // With all false the count is kept and the quiet moves go behind those present. After genCaps
    // on the same ply this completes the list, push promotions included, without duplicates.
    MoveStack& s = stacks[ply];
    if (all) s.moveCount = 0;
    // A snapshot that the generators share; it must be taken anew for each position, or pushes and
    // quiet moves would use old occupancy.
    emptySquares = ~occupied();
    genStack = &s;
    if (sideToMove == WHITE) {
        if (all) genWhitePawnCaps(ply);
        genWhiteFileRankAttacks(ply, all);
        genWhiteDiagonalAttacks(ply, all);
        genWhiteKnightAttacks(ply, all);
        genWhiteKingAttacks(ply, all);
        genWhitePawnNonCaps(ply);
    } else {
        if (all) genBlackPawnCaps(ply);
        genBlackFileRankAttacks(ply, all);
        genBlackDiagonalAttacks(ply, all);
        genBlackKnightAttacks(ply, all);
        genBlackKingAttacks(ply, all);
        genBlackPawnNonCaps(ply);
    }
    // The results of the families are ignored, so 1 does not tell that no king could be captured.
    return 1;
}

// Starts a new list of captures, en passant and all promotions, with ordering keys in scores; the
// quiet moves of gen get no key.
int Board::genCaps(int ply) {
    MoveStack& s = stacks[ply];
    s.moveCount = 0;
    // addPromotions sets this flag again, so after the call it tells whether a promotion was
    // generated.
    s.mayPromote = false;
    emptySquares = ~occupied();
    genStack = &s;
    // The pawns straight from their template: the capture generator runs at
    // every quiescence node, a call more there counts.
    if (sideToMove == WHITE) {
        genPawnCapsT<WHITE>();
        genWhiteFileRankCaps(ply);
        genWhiteDiagonalCaps(ply);
        genWhiteKnightCaps(ply);
        genWhiteKingCaps(ply);
    } else {
        genPawnCapsT<BLACK>();
        genBlackFileRankCaps(ply);
        genBlackDiagonalCaps(ply);
        genBlackKnightCaps(ply);
        genBlackKingCaps(ply);
    }
    return 1;
}
