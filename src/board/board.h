#pragma once
#include <memory>
#include <string>

#include "board/bbtables.h"
#include "board/bitboard.h"
#include "board/move.h"
#include "board/types.h"

class Hash;
class PHash;

// The square array used for set-up and keys from scratch:
// bytes 0..63 colour of each square, bytes 64..127 piece code.
struct ByteBoard {
    unsigned char colors[64] = {};
    unsigned char pieces[64] = {};
};

// Kind of draw reported by getGameStatus.
enum RemisEnum : int { STALEMATE = 0, FIFTY_MOVES = 1, REPETITION = 2, MATERIAL = 3 };

// One game-record entry: the move and the state before it.
struct GameRecordEntry {
    Move move;
    // Castling rights and en-passant square before the move, one byte each
    // (stored and read as they are: no packing on the move's path).
    unsigned char castleRights = 0, epSquare = 0;
    // The two counters in full: a set-up may start the clock above 255.
    int halfmoveClock = 0, irreversibleCount = 0;
    // The keys (z1 is in the key history) and the material before the move:
    // the take-back restores them instead of undoing each change.
    uint32_t z2 = 0, zp1 = 0, zp2 = 0;
    int material = 0;
};

// The one position object of the program.
class Board {
  public:
    static Board board;
    static const char pieceChar[8];

    Board();
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // ---- state ----
    ColorEnum sideToMove = WHITE;
    int epSquare = 0;
    int whiteKingSq = 0, blackKingSq = 0;
    int halfmoveClock = 0;
    int castleRights = 0;
    int gamePly = 0;
    bool whiteCastled = false, blackCastled = false;
    uint32_t z1 = 0, z2 = 0, zp1 = 0, zp2 = 0;
    int irreversibleCount = 0;
    std::unique_ptr<Hash> hashTable;
    std::unique_ptr<PHash> pawnHashTable;

    U64 wPieces = 0, bPieces = 0;
    U64 wPiec90C = 0, bPiec90C = 0;
    U64 wPiec45C = 0, bPiec45C = 0;
    U64 wPiec45AC = 0, bPiec45AC = 0;
    U64 wPawns = 0, bPawns = 0, wRooks = 0, bRooks = 0, wQueens = 0, bQueens = 0;
    U64 wBishops = 0, bBishops = 0, wKnights = 0, bKnights = 0, wKing = 0, bKing = 0;
    U64 emptySquares = 0;
    // The piece code on each square, 0 when empty (the colour sets tell whose).
    unsigned char pieceOn[64] = {};

    int whiteCount[7] = {}, blackCount[7] = {};
    int nWhitePieces = 0, nBlackPieces = 0;
    int material = 0;
    int whitePieceSet = 0, blackPieceSet = 0;

    MoveStack stacks[MAX_PLY];
    MoveStack* genStack = nullptr;
    int historyTable[64][64] = {};
    GameRecordEntry gameRecord[GAME_RECORD_SIZE];
    uint32_t keyHistory[GAME_RECORD_SIZE] = {};

    // The game record holds the plies played since the last set-up: entry
    // gamePly - recordBase is the next to be written.
    int recordBase = 0;
    int recordCount() const { return gamePly - recordBase; }
    // Keeps room in the record for a search below the current position; only a
    // game longer than MAX_GAME_PLY loses its oldest plies (game level only).
    void ensureRecordRoom();
    // Null moves (passes) in the record and the search: each toggles z1.
    int nullMoves = 0;

    // ---- set-up ----
    void initialize();
    void initPositionData();
    void loadInitialPosition(ByteBoard& bb);
    bool load_fen(std::string& fen);
    bool load_fen_from_file(const std::string& fileName);

    // ---- conversions ----
    void initBitBoardsFromByteBoard(const ByteBoard& bb);
    void initStatsFromBitboards();
    void initByteBoardFromBitBoards(ByteBoard& bb) const;
    void getPieceFromBBs(int sq, int& color, int& piece) const;
    int getWhitePieceFromBBs(int sq) const;
    int getBlackPieceFromBBs(int sq) const;
    bool whitePieceOnBoard(int piece, int sq) const;
    bool blackPieceOnBoard(int piece, int sq) const;

    // ---- display ----
    void dump() const;
    void dumpStats() const;
    static void dumpBitBoard(U64 b, std::string rows[8]);
    static void dumpBitBoardToCout(Bitboard b);
    void dumpBitBoards() const;

    // ---- line attacks (table look-ups on the rotated occupancies) ----
    U64 occupied() const { return wPieces | bPieces; }
    U64 rankAttacks(int s) const { return rankAttacksOcc(s, occupied()); }
    U64 fileAttacks(int s) const { return fileAttacksOcc(s, occ90()); }
    U64 diagH8A1Attacks(int s) const { return diagH8A1AttacksOcc(s, occ45C()); }
    U64 diagH1A8Attacks(int s) const { return diagH1A8AttacksOcc(s, occ45AC()); }
    // Attacks along one line type (1 rank, 2 file, 3 a1-h8, 4 a8-h1 diagonal); 0 otherwise.
    U64 lineAttacks(int s, int lineType) const {
        switch (lineType) {
            case 1:
                return rankAttacks(s);
            case 2:
                return fileAttacks(s);
            case 3:
                return diagH1A8Attacks(s);
            case 4:
                return diagH8A1Attacks(s);
        }
        return 0;
    }
    // Empty squares a slider reaches along a line (the blocker not counted).
    int rankMobility(int s) const { return BBTables::rank_mobility[s][rankOcc(s, occupied())]; }
    int fileMobility(int s) const { return BBTables::file_mobility[s][fileOcc(s, occ90())]; }
    int diagH8A1Mobility(int s) const {
        return BBTables::diagH8A1_mobility[s][diagH8A1Occ(s, occ45C())];
    }
    int diagH1A8Mobility(int s) const {
        return BBTables::diagH1A8_mobility[s][diagH1A8Occ(s, occ45AC())];
    }

    // ---- colour-generic access to the twin fields ----
    // clang-format off
    template <int C> U64& piecesOf() { return C == WHITE ? wPieces : bPieces; }
    template <int C> U64& pawnsOf() { return C == WHITE ? wPawns : bPawns; }
    template <int C> U64& knightsOf() { return C == WHITE ? wKnights : bKnights; }
    template <int C> U64& bishopsOf() { return C == WHITE ? wBishops : bBishops; }
    template <int C> U64& rooksOf() { return C == WHITE ? wRooks : bRooks; }
    template <int C> U64& queensOf() { return C == WHITE ? wQueens : bQueens; }
    template <int C> U64& kingOf() { return C == WHITE ? wKing : bKing; }
    template <int C> int& kingSqOf() { return C == WHITE ? whiteKingSq : blackKingSq; }
    template <int C> int* countOf() { return C == WHITE ? whiteCount : blackCount; }
    template <int C> bool& castledOf() { return C == WHITE ? whiteCastled : blackCastled; }
    template <int C> U64 piecesOf() const { return C == WHITE ? wPieces : bPieces; }
    template <int C> U64 pawnsOf() const { return C == WHITE ? wPawns : bPawns; }
    template <int C> U64 knightsOf() const { return C == WHITE ? wKnights : bKnights; }
    template <int C> U64 bishopsOf() const { return C == WHITE ? wBishops : bBishops; }
    template <int C> U64 rooksOf() const { return C == WHITE ? wRooks : bRooks; }
    template <int C> U64 queensOf() const { return C == WHITE ? wQueens : bQueens; }
    template <int C> U64 kingOf() const { return C == WHITE ? wKing : bKing; }
    template <int C> int kingSqOf() const { return C == WHITE ? whiteKingSq : blackKingSq; }
    // clang-format on
    // The piece code of colour C on sq, or 0 (pawn, knight, bishop, rook, queen, king order).
    template <int C>
    int pieceOfColorOn(int sq) const;

    // ---- making and unmaking moves, game status ----
    void makemove(Move m);
    void takebackmove();
    void updateBitboards(Move m, bool undo);
    bool makeSaveMove(Move m);
    // Gives the move to the other side: records a pass, or removes the pass
    // just recorded; false (nothing changed) when the side to move is in check.
    bool switchSide();
    int repititions() const;
    bool materialRemis() const;
    void getGameStatus(int ply, bool& inCheck, bool& mate, bool& remis, RemisEnum& kind);
    bool positionLegal();

    // ---- consistency (checked after every make and take-back in ZELK_CHECK_BOARD builds) ----
    // What is inconsistent in the board, or nullptr when it is sound.
    const char* consistencyError() const;
    // Aborts with a message naming `where` when the board is not sound.
    void verifyBoard(const char* where) const;

    // ---- attacks, pins, pseudo-legality ----
    bool isAttacked(int sq, int by) const;
    bool kingAttacked(int c) const;
    bool inCheck() const;
    U64 getFullAttackBoard(int sq) const;
    U64 getAttackBoard(int sq, int c) const;
    U64 getKingAttackBoard(int c) const;
    void updateAttacks(Bitboard& attackers, Bitboard& candidates, int sq, int lineType) const;
    int pinnedByWhitePiece(int sq, int target) const;
    int pinnedByBlackPiece(int sq, int target) const;
    int pinnedToWhiteKing(int sq) const;
    int pinnedToBlackKing(int sq) const;
    bool isLegal(Move m);
    // The side to move's pieces that shield its king from an enemy slider.
    U64 pinnedPieces() const;
    // Whether a generated move of the side to move, which is not in check,
    // keeps its king safe, decided before the move is made from the pinned
    // pieces: king moves look at the target, pinned pieces must stay on
    // their line; en passant is made and tested.
    bool legalOutOfCheck(Move m, U64 pinned);
    // The king moves, en passant and pinned pieces, which need a test.
    bool legalOutOfCheckTested(Move m, U64 pinned);
    // Whether a legal move of the side to move checks the opponent's king,
    // decided before the move is made (en passant is made and tested).
    bool givesCheck(Move m);
    // Static exchange value of a capture or promotion for the side to move.
    int see(Move m) const;
    bool whiteMoveLegal(Move m);
    bool blackMoveLegal(Move m);

    // ---- move generation ----
    int gen(int ply, bool all);
    // Captures, en passant and promotions, each with its capture-search key in
    // scores: the captured piece first, then the cheaper taker; a queen
    // promotion before all, the other promotions at 0.
    int genCaps(int ply);
    void genKingEvasions(int ply);
    int genWhitePawnCaps(int ply);
    int genBlackPawnCaps(int ply);
    int genWhitePawnNonCaps(int ply);
    int genBlackPawnNonCaps(int ply);
    int genWhiteFileRankCaps(int ply);
    int genBlackFileRankCaps(int ply);
    int genWhiteFileRankAttacks(int ply, bool all);
    int genBlackFileRankAttacks(int ply, bool all);
    int genWhiteDiagonalCaps(int ply);
    int genBlackDiagonalCaps(int ply);
    int genWhiteDiagonalAttacks(int ply, bool all);
    int genBlackDiagonalAttacks(int ply, bool all);
    int genWhiteKnightCaps(int ply);
    int genBlackKnightCaps(int ply);
    int genWhiteKnightAttacks(int ply, bool all);
    int genBlackKnightAttacks(int ply, bool all);
    int genWhiteKingCaps(int ply);
    int genBlackKingCaps(int ply);
    int genWhiteKingAttacks(int ply, bool all);
    int genBlackKingAttacks(int ply, bool all);

    // ---- move machinery internals (colour templates behind the twins) ----
    // The occupancy byte of the line through s, from the matching layout.
    static int rankOcc(int s, U64 occ) { return (occ >> (s & 56)) & 255; }
    static int fileOcc(int s, U64 occ90) { return (occ90 >> ((s & 7) << 3)) & 255; }
    // The diagonal tables read only the bits of their own diagonal, so the
    // neighbour diagonal's bits above it need no mask.
    static int diagH8A1Occ(int s, U64 occ45C) {
        return int((occ45C >> BBTables::diag45CShift[s]) & 255);
    }
    static int diagH1A8Occ(int s, U64 occ45AC) {
        return int((occ45AC >> BBTables::diag45ACShift[s]) & 255);
    }
    // Line attacks for given occupancies (a caller computes them once).
    static U64 rankAttacksOcc(int s, U64 occ) { return BBTables::rank_attacks[s][rankOcc(s, occ)]; }
    static U64 fileAttacksOcc(int s, U64 occ90) {
        return BBTables::file_attacks[s][fileOcc(s, occ90)];
    }
    static U64 diagH8A1AttacksOcc(int s, U64 occ45C) {
        return BBTables::diagH8A1_attacks[s][diagH8A1Occ(s, occ45C)];
    }
    static U64 diagH1A8AttacksOcc(int s, U64 occ45AC) {
        return BBTables::diagH1A8_attacks[s][diagH1A8Occ(s, occ45AC)];
    }
    U64 occ90() const { return wPiec90C | bPiec90C; }
    U64 occ45C() const { return wPiec45C | bPiec45C; }
    U64 occ45AC() const { return wPiec45AC | bPiec45AC; }

    // Whether colour By attacks sq; returns at the first attacker found.
    template <int By>
    bool attackedBy(int sq) const;
    // The pieces of colour C that attack sq.
    template <int C>
    U64 attackersOf(int sq) const;
    // Line type of a pin of the piece on sq against target by a slider of colour By, or 0.
    template <int By>
    int pinnedBy(int sq, int target) const;
    template <int C>
    bool moveLegalT(Move m);
    template <int C>
    U64 pinnedToKingT() const;
    template <int C>
    bool legalOutOfCheckT(Move m, U64 pinned);
    template <int C>
    bool givesCheckT(Move m);
    // Keys: the hash keys and the material change too (a take-back restores
    // them from the record instead).
    template <int C, bool Undo, bool Keys = true>
    void updateBitboardsT(Move m);
    template <int C>
    void makeMoveT(Move m);
    template <int C>
    void takeBackT(Move m);
    // Whether an en-passant capture onto ep is open to the side to move.
    bool epCapturePossible(int ep) const;
    template <int C>
    void genKingEvasionsT(int ply);
    template <int C>
    int genPawnCapsT();
    template <int C>
    int genPawnNonCapsT();
    // Slider and leaper families: family 0 file/rank, 1 diagonal, 2 knight, 3 king.
    template <int C, int Family, bool Quiet, bool Caps>
    int genPieceT();
    template <int C>
    void genCastlingT();
};

template <int By>
inline bool Board::attackedBy(int sq) const {
    using T = BBTables;
    if (pawnsOf<By>() & (By == WHITE ? T::blackPawnCaps[sq] : T::whitePawnCaps[sq])) return true;
    if (knightsOf<By>() & T::knight_attacks[sq]) return true;
    const U64 rq = rooksOf<By>() | queensOf<By>();
    if (rq & T::filerank_mask[sq]) {
        if ((rq & T::rankmask[sq >> 3]) && (rq & rankAttacksOcc(sq, occupied()))) return true;
        if ((rq & T::filemask[sq & 7]) && (rq & fileAttacksOcc(sq, occ90()))) return true;
    }
    const U64 bq = bishopsOf<By>() | queensOf<By>();
    if (bq & T::alldiag_mask[sq]) {
        if (bq & (diagH8A1AttacksOcc(sq, occ45C()) | diagH1A8AttacksOcc(sq, occ45AC())))
            return true;
    }
    return kingOf<By>() & T::king_attacks[sq];
}

// Inline: the exchange evaluation calls it once per capture it rates.
inline U64 Board::getFullAttackBoard(int sq) const {
    using T = BBTables;
    // Both colours at once: each line is looked up a single time.
    U64 a = (wPawns & T::blackPawnCaps[sq]) | (bPawns & T::whitePawnCaps[sq]);
    a |= (wKnights | bKnights) & T::knight_attacks[sq];
    a |= (wKing | bKing) & T::king_attacks[sq];
    const U64 queens = wQueens | bQueens;
    const U64 rq = wRooks | bRooks | queens;
    if (rq & T::filerank_mask[sq])
        a |= rq & (rankAttacksOcc(sq, occupied()) | fileAttacksOcc(sq, occ90()));
    const U64 bq = wBishops | bBishops | queens;
    if (bq & T::alldiag_mask[sq])
        a |= bq & (diagH8A1AttacksOcc(sq, occ45C()) | diagH1A8AttacksOcc(sq, occ45AC()));
    return a;
}

// Inline: most moves are none of the cases that need a test.
inline bool Board::legalOutOfCheck(Move m, U64 pinned) {
    if (m.piece() != KING && !m.has(Move::EP_CAP) && !(pinned & (U64(1) << m.from()))) return true;
    return legalOutOfCheckTested(m, pinned);
}

inline bool Board::isAttacked(int sq, int by) const {
    return by == WHITE ? attackedBy<WHITE>(sq) : attackedBy<BLACK>(sq);
}
inline bool Board::kingAttacked(int c) const {
    return c == WHITE ? attackedBy<BLACK>(whiteKingSq) : attackedBy<WHITE>(blackKingSq);
}
inline bool Board::inCheck() const { return kingAttacked(sideToMove); }
inline bool Board::positionLegal() { return !kingAttacked(sideToMove ^ 3); }
