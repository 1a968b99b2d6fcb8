// Making and taking back moves: one XOR routine serves both directions.
#include "board/board.h"
#include "board/hash.h"
#include "board/phash.h"

using T = BBTables;

namespace {

// Castling rights that survive a move from or to each square.
// clang-format off
constexpr int _castle_mask[64] = {
     7, 15, 15, 15,  3, 15, 15, 11,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    13, 15, 15, 15, 12, 15, 15, 14};
// clang-format on

// The piece set of each colour and code (code 0 is never used; it points at
// the scratch set so that no real set could be hit).
using SetPtr = U64 Board::*;
// The first index is the colour value, 1 for Black and 2 for White, so row 0 holds null member
// pointers and must not be used. The columns follow the piece codes, pawn to king.
constexpr SetPtr kSets[3][7] = {
    {},
    {&Board::emptySquares, &Board::bPawns, &Board::bKnights, &Board::bBishops, &Board::bRooks,
     &Board::bQueens, &Board::bKing},
    {&Board::emptySquares, &Board::wPawns, &Board::wKnights, &Board::wBishops, &Board::wRooks,
     &Board::wQueens, &Board::wKing},
};

}  // namespace

// Plays or takes back m for the mover C by XOR, so the board sets need the same toggles in both
// directions, while counts, presence bits and pieceOn are written per direction. With Keys false
// the four keys and material stay untouched. takeBackT needs that, because takebackmove has
// already put their saved values back and a second change would spoil them.
template <int C, bool Undo, bool Keys>
[[gnu::always_inline]] inline void Board::updateBitboardsT(Move m) {
    constexpr int O = C ^ 3;
    constexpr int sign = C == WHITE ? 1 : -1;  // material is White's minus Black's
    const int from = m.from(), to = m.to(), piece = m.piece();
    const Hash& h = *hashTable;
    const PHash& ph = *pawnHashTable;
    const auto& own1 = C == WHITE ? h.z1_white : h.z1_black;
    const auto& own2 = C == WHITE ? h.z2_white : h.z2_black;
    const auto& opp1 = C == WHITE ? h.z1_black : h.z1_white;
    const auto& opp2 = C == WHITE ? h.z2_black : h.z2_white;
    const uint32_t* ownP1 = C == WHITE ? ph.zp1_white : ph.zp1_black;
    const uint32_t* ownP2 = C == WHITE ? ph.zp2_white : ph.zp2_black;
    const uint32_t* oppP1 = C == WHITE ? ph.zp1_black : ph.zp1_white;
    const uint32_t* oppP2 = C == WHITE ? ph.zp2_black : ph.zp2_white;

    // Key changes gather here; without Keys they are never used.
    uint32_t k1 = 0, k2 = 0, kp1 = 0, kp2 = 0;
    // Both ways out of this function must call this, the early return of the pawn branch too, or
    // the gathered changes are lost.
    auto applyKeys = [&] {
        if constexpr (Keys) z1 ^= k1, z2 ^= k2, zp1 ^= kp1, zp2 ^= kp2;
    };

    U64& own = piecesOf<C>();
    U64& own90 = C == WHITE ? wPiec90C : bPiec90C;
    U64& own45 = C == WHITE ? wPiec45C : bPiec45C;
    U64& own45A = C == WHITE ? wPiec45AC : bPiec45AC;
    int* ownCount = countOf<C>();
    int& ownSet = C == WHITE ? whitePieceSet : blackPieceSet;

    // Removes (or on undo restores) an enemy piece of code c on square s.
    auto toggleEnemy = [&](int c, int s) {
        const U64 bit = T::bbmask[s];
        piecesOf<O>() ^= bit;
        (C == WHITE ? bPiec90C : wPiec90C) ^= T::bbmask90C[s];
        (C == WHITE ? bPiec45C : wPiec45C) ^= T::bbmask45C[s];
        (C == WHITE ? bPiec45AC : wPiec45AC) ^= T::bbmask45AC[s];
        this->*kSets[O][c] ^= bit;
        int* cnt = countOf<O>();
        int& n = O == WHITE ? nWhitePieces : nBlackPieces;
        int& set = O == WHITE ? whitePieceSet : blackPieceSet;
        // XOR cannot tell placing from removing, so the counts go by direction. The presence bit
        // of code c is cleared when its last piece goes and set when one comes back. Material
        // rises by the piece's value when White takes and falls when Black does; undo reverses the
        // sign.
        if constexpr (!Undo) {
            --n;
            if (--cnt[c] == 0) set &= _piece_clear_bit_mask[c];
            if constexpr (Keys) material += sign * _piece_val[c];
        } else {
            ++n;
            if (++cnt[c] != 0) set |= _piece_set_bit_mask[c];
            if constexpr (Keys) material -= sign * _piece_val[c];
        }
    };

    // The squares' pieces: the mover (a promotion arrives as its new piece),
    // what it takes or what it leaves.
    if constexpr (!Undo) {
        pieceOn[from] = 0;
        pieceOn[to] = static_cast<unsigned char>(m.has(Move::PROM) ? m.promPiece() : piece);
    } else {
        // For a promotion m.piece() is still the pawn, so a pawn returns to the from square. An en
        // passant capture must come without CAP, as nothing stood on its to square; the taken pawn
        // is put back in the pawn branch.
        pieceOn[from] = static_cast<unsigned char>(piece);
        pieceOn[to] = static_cast<unsigned char>(m.has(Move::CAP) ? m.capPiece() : 0);
    }
    // Takes the mover off its from square in both keys. What stands on the to square is added
    // further down, since a promotion puts a different piece there.
    k1 ^= own1[piece][from];
    k2 ^= own2[piece][from];
    // Just one of the two bits is set in the mover's sets, so a single XOR moves the piece either
    // way: e2e4 flips bits 52 and 36, and the same XOR flips them back.
    const U64 fromTo = T::bbmask[from] | T::bbmask[to];
    own ^= fromTo;
    own90 ^= T::bbmask90C[from] | T::bbmask90C[to];
    own45 ^= T::bbmask45C[from] | T::bbmask45C[to];
    own45A ^= T::bbmask45AC[from] | T::bbmask45AC[to];

    if (m.has(Move::CAP)) {
        const int cap = m.capPiece();
        k1 ^= opp1[cap][to];
        k2 ^= opp2[cap][to];
        if (cap == PAWN_P) {
            kp1 ^= oppP1[to];
            kp2 ^= oppP2[to];
        }
        toggleEnemy(cap, to);
    }

    if (m.has(Move::PAWN)) {
        kp1 ^= ownP1[from] ^ ownP1[to];
        kp2 ^= ownP2[from] ^ ownP2[to];
        pawnsOf<C>() ^= fromTo;
        if (m.has(Move::EP_CAP)) {
            k1 ^= own1[PAWN_P][to];
            k2 ^= own2[PAWN_P][to];
            // The taken pawn stands behind the to square, and White moves towards lower square
            // numbers. For White's e5d6 the to square is 19, so the pawn is removed from 27, which
            // is d5.
            const int c = C == WHITE ? to + 8 : to - 8;
            k1 ^= opp1[PAWN_P][c];
            k2 ^= opp2[PAWN_P][c];
            kp1 ^= oppP1[c];
            kp2 ^= oppP2[c];
            toggleEnemy(PAWN_P, c);
            pieceOn[c] = Undo ? PAWN_P : 0;
        } else if (m.has(Move::PROM)) {
            const int p = m.promPiece();
            k1 ^= own1[p][to];
            k2 ^= own2[p][to];
            kp1 ^= ownP1[to];
            kp2 ^= ownP2[to];
            // The pawn set has already been toggled on both squares, so toggling the to square
            // again leaves just the from square changed. With e7e8q, bits 12 and 4 flip, then 4
            // flips back, and the queen set gets bit 4. The pawn keys cancel the same way.
            const U64 bit = T::bbmask[to];
            pawnsOf<C>() ^= bit;
            this->*kSets[C][p] ^= bit;
            if constexpr (!Undo) {
                if (--ownCount[PAWN_P] == 0) ownSet &= _piece_clear_bit_mask[PAWN_P];
                if (++ownCount[p] != 0) ownSet |= _piece_set_bit_mask[p];
                if constexpr (Keys) material += sign * (_piece_val[p] - _piece_val[PAWN_P]);
            } else {
                if (--ownCount[p] == 0) ownSet &= _piece_clear_bit_mask[p];
                if (++ownCount[PAWN_P] != 0) ownSet |= _piece_set_bit_mask[PAWN_P];
                if constexpr (Keys) material -= sign * (_piece_val[p] - _piece_val[PAWN_P]);
            }
        } else {
            k1 ^= own1[PAWN_P][to];
            k2 ^= own2[PAWN_P][to];
        }
        applyKeys();
        return;
    }

    k1 ^= own1[piece][to];
    k2 ^= own2[piece][to];
    this->*kSets[C][piece] ^= fromTo;
    if (piece == KING && m.has(Move::CSTL)) {
        constexpr int home = C == WHITE ? E1 : E8;
        const bool kingSide = to == home + 2;
        // The move word holds the king's squares alone, so the rook's are derived from where the
        // king lands. For e1g1 the rook goes from h1 to f1, for e1c1 from a1 to d1.
        const int rf = kingSide ? home + 3 : home - 4, rt = kingSide ? home + 1 : home - 1;
        k1 ^= own1[ROOK][rf] ^ own1[ROOK][rt];
        k2 ^= own2[ROOK][rf] ^ own2[ROOK][rt];
        const U64 rookFT = T::bbmask[rf] | T::bbmask[rt];
        rooksOf<C>() ^= rookFT;
        pieceOn[rf] = Undo ? ROOK : 0;
        pieceOn[rt] = Undo ? 0 : ROOK;
        own ^= rookFT;
        own90 ^= T::bbmask90C[rf] | T::bbmask90C[rt];
        own45 ^= T::bbmask45C[rf] | T::bbmask45C[rt];
        own45A ^= T::bbmask45AC[rf] | T::bbmask45AC[rt];
    }
    applyKeys();
}

// sideToMove must be the side that made the move, so for an undo it has to be switched back before
// this call.
void Board::updateBitboards(Move m, bool undo) {
    if (sideToMove == WHITE) {
        undo ? updateBitboardsT<WHITE, true>(m) : updateBitboardsT<WHITE, false>(m);
    } else {
        undo ? updateBitboardsT<BLACK, true>(m) : updateBitboardsT<BLACK, false>(m);
    }
}

#ifdef ZELK_CHECK_BOARD
#define ZELK_VERIFY(where) verifyBoard(where)
#else
#define ZELK_VERIFY(where) ((void)0)
#endif

void Board::makemove(Move m) {
    int n = recordCount();
    // Callers keep within the record (ensureRecordRoom); this guard only
    // keeps a broken caller from writing past it.
    if (static_cast<unsigned>(n) >= static_cast<unsigned>(GAME_RECORD_SIZE)) {
        // The unsigned comparison also brings a negative n here, since -1 turns into 4294967295.
        // Rebasing makes the count start at this ply, and n is read again because making room may
        // shift the index.
        if (n < 0) recordBase = gamePly;
        ensureRecordRoom();
        n = recordCount();
    }
    // Saves what the move word alone cannot give back. This has to happen before any of these
    // fields change; z1 goes to keyHistory under the same index.
    GameRecordEntry& e = gameRecord[n];
    e.move = m;
    e.castleRights = static_cast<unsigned char>(castleRights);
    e.epSquare = static_cast<unsigned char>(epSquare);
    e.halfmoveClock = halfmoveClock;
    e.irreversibleCount = irreversibleCount;
    keyHistory[n] = z1;
    e.z2 = z2, e.zp1 = zp1, e.zp2 = zp2;
    e.material = material;
    ++gamePly;

    if (m.isNull()) {
        // A pass moves no piece, so the bitboards, z2 and the pawn keys stay as they are. The
        // right to capture en passant lapses, and z1 is changed so that it differs from the key
        // before the pass.
        epSquare = 0;
        ++halfmoveClock;
        ++nullMoves;
        z1 ^= NULL_MOVE_KEY;
        sideToMove = ColorEnum(sideToMove ^ 3);
        ZELK_VERIFY("a null move");
        return;
    }
    if (m.has(Move::CAP | Move::PAWN)) {
        halfmoveClock = 0;
        ++irreversibleCount;
    } else {
        ++halfmoveClock;
    }
    // Masking with both squares also drops the right of a rook captured at home. A rook going from
    // h1 to h8 gives 14 & 11 = 10, so rights of 15 become 10 and each side keeps just its a-rook
    // right.
    castleRights &= _castle_mask[m.from()] & _castle_mask[m.to()];
    sideToMove == WHITE ? makeMoveT<WHITE>(m) : makeMoveT<BLACK>(m);
    ZELK_VERIFY("makemove");
}

template <int C>
void Board::makeMoveT(Move m) {
    // This is the square the pawn jumped over: e2e4 starts on 52 and gives 44, which is e3. Zero
    // means none, and the earlier value is already in the record.
    epSquare = m.has(Move::DBL_STEP) ? (C == WHITE ? m.from() - 8 : m.from() + 8) : 0;
    if (m.piece() == KING) {
        kingSqOf<C>() = m.to();
        if (m.has(Move::CSTL)) castledOf<C>() = true;
    }
    updateBitboardsT<C, false>(m);
    sideToMove = ColorEnum(C ^ 3);
}

template <int C>
void Board::takeBackT(Move m) {
    if (m.piece() == KING) {
        kingSqOf<C>() = m.from();
        if (m.has(Move::CSTL)) castledOf<C>() = false;
    }
    updateBitboardsT<C, true, false>(m);
}

void Board::takebackmove() {
    if (recordCount() <= 0) return;  // nothing of this game left to take back
    // The side goes back first, so that the dispatch below picks the mover's templates. After the
    // decrement, recordCount() is the index makemove wrote to.
    sideToMove = ColorEnum(sideToMove ^ 3);
    --gamePly;
    const GameRecordEntry& e = gameRecord[recordCount()];
    irreversibleCount = e.irreversibleCount;
    halfmoveClock = e.halfmoveClock;
    castleRights = e.castleRights;
    epSquare = e.epSquare;
    // Keys and material are copied back rather than recomputed, which is why takeBackT runs the
    // update without Keys.
    z1 = keyHistory[recordCount()];
    z2 = e.z2, zp1 = e.zp1, zp2 = e.zp2;
    material = e.material;
    const Move m = e.move;
    if (m.isNull()) {
        --nullMoves;
        ZELK_VERIFY("taking back a null move");
        return;
    }
    sideToMove == WHITE ? takeBackT<WHITE>(m) : takeBackT<BLACK>(m);
    ZELK_VERIFY("takebackmove");
}

bool Board::makeSaveMove(Move m) {
    ensureRecordRoom();
    gen(0, true);
    const Move found =
        stacks[0].findMove(static_cast<unsigned char>(m.from()), static_cast<unsigned char>(m.to()),
                           static_cast<unsigned char>(m.promPiece()));
    // findMove matches squares and promotion piece, while this compares the whole word. A move
    // whose piece, capture or flags do not fit the present position is refused before it touches
    // the board.
    if (found.isNull() || found != m) return false;
    // makemove switches sideToMove, so the mover is kept for the king test. A listed move may
    // still leave its own king attacked, and such a move is taken back.
    const int mover = sideToMove;
    makemove(m);
    if (kingAttacked(mover)) {
        takebackmove();
        return false;
    }
    return true;
}

bool Board::switchSide() {
    // The switch is a pass in the record, so that a take-back never undoes a
    // move as if the other side had made it; a switch right after a switch
    // cancels it (the console plays no null move of its own otherwise).
    const int n = recordCount();
    if (n > 0 && gameRecord[n - 1].move.isNull()) {
        takebackmove();
    } else {
        // Passing in check would leave a king to be captured.
        if (inCheck()) return false;
        ensureRecordRoom();
        makemove(Move());
    }
    // The side to move has changed on both paths, so the list of ply 0 is built anew. A refused
    // switch returns earlier and leaves position and record as they were.
    gen(0, true);
    return true;
}
