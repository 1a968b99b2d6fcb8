#pragma once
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
    uint32_t savedState = 0;  // irreversible 0-7, halfmove 8-15, castling 16-19, ep 20-27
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
    Hash* hashTable = nullptr;
    PHash* pawnHashTable = nullptr;

    U64 wPieces = 0, bPieces = 0;
    U64 wPiec90C = 0, bPiec90C = 0;
    U64 wPiec45C = 0, bPiec45C = 0;
    U64 wPiec45AC = 0, bPiec45AC = 0;
    U64 wPawns = 0, bPawns = 0, wRooks = 0, bRooks = 0, wQueens = 0, bQueens = 0;
    U64 wBishops = 0, bBishops = 0, wKnights = 0, bKnights = 0, wKing = 0, bKing = 0;
    U64 emptySquares = 0;

    int whiteCount[7] = {}, blackCount[7] = {};
    int nWhitePieces = 0, nBlackPieces = 0;
    int material = 0;
    int whitePieceSet = 0, blackPieceSet = 0;

    MoveStack stacks[MAX_PLY];
    MoveStack* genStack = nullptr;
    int historyTable[64][64] = {};
    GameRecordEntry gameRecord[MAX_PLY];
    uint32_t keyHistory[MAX_PLY] = {};

    // The game record holds the plies played since the last set-up: entry
    // gamePly - recordBase is the next to be written.
    int recordBase = 0;
    int recordCount() const { return gamePly - recordBase; }
    // Keeps room in the record for a search below the current position by
    // dropping the oldest entries of a long game (call at the game level only).
    void ensureRecordRoom();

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
    U64 rankAttacks(int s) const {
        return BBTables::rank_attacks[s][(occupied() >> _shiftRank[s]) & 255];
    }
    U64 fileAttacks(int s) const {
        return BBTables::file_attacks[s]
                                     [((wPiec90C | bPiec90C) >> _shiftRank[_rot90C_bitIndex[s]]) &
                                      255];
    }
    U64 diagH8A1Attacks(int s) const {
        int b = _rot45C_bitIndex[s];
        return BBTables::diagH8A1_attacks[s][((wPiec45C | bPiec45C) >> _shiftIndexDiag[b]) &
                                             _maskDiag[b]];
    }
    U64 diagH1A8Attacks(int s) const {
        int b = _rot45AC_bitIndex[s];
        return BBTables::diagH1A8_attacks[s][((wPiec45AC | bPiec45AC) >> _shiftIndexDiag[b]) &
                                             _maskDiag[b]];
    }
    U64 rookAttacks(int s) const { return rankAttacks(s) | fileAttacks(s); }
    U64 bishopAttacks(int s) const { return diagH8A1Attacks(s) | diagH1A8Attacks(s); }
    int rankMobility(int s) const {
        return BBTables::rank_mobility[s][(occupied() >> _shiftRank[s]) & 255];
    }
    int fileMobility(int s) const {
        return BBTables::file_mobility[s]
                                      [((wPiec90C | bPiec90C) >> _shiftRank[_rot90C_bitIndex[s]]) &
                                       255];
    }
    int diagH8A1Mobility(int s) const {
        int b = _rot45C_bitIndex[s];
        return BBTables::diagH8A1_mobility[s][((wPiec45C | bPiec45C) >> _shiftIndexDiag[b]) &
                                              _maskDiag[b]];
    }
    int diagH1A8Mobility(int s) const {
        int b = _rot45AC_bitIndex[s];
        return BBTables::diagH1A8_mobility[s][((wPiec45AC | bPiec45AC) >> _shiftIndexDiag[b]) &
                                              _maskDiag[b]];
    }

    // ---- colour-generic access to the twin fields ----
    template <int C>
    U64& piecesOf() {
        if constexpr (C == WHITE)
            return wPieces;
        else
            return bPieces;
    }
    template <int C>
    U64& pawnsOf() {
        if constexpr (C == WHITE)
            return wPawns;
        else
            return bPawns;
    }
    template <int C>
    U64& knightsOf() {
        if constexpr (C == WHITE)
            return wKnights;
        else
            return bKnights;
    }
    template <int C>
    U64& bishopsOf() {
        if constexpr (C == WHITE)
            return wBishops;
        else
            return bBishops;
    }
    template <int C>
    U64& rooksOf() {
        if constexpr (C == WHITE)
            return wRooks;
        else
            return bRooks;
    }
    template <int C>
    U64& queensOf() {
        if constexpr (C == WHITE)
            return wQueens;
        else
            return bQueens;
    }
    template <int C>
    U64& kingOf() {
        if constexpr (C == WHITE)
            return wKing;
        else
            return bKing;
    }
    template <int C>
    int& kingSqOf() {
        if constexpr (C == WHITE)
            return whiteKingSq;
        else
            return blackKingSq;
    }
    template <int C>
    int* countOf() {
        if constexpr (C == WHITE)
            return whiteCount;
        else
            return blackCount;
    }

    // ---- making and unmaking moves, game status ----
    void makemove(Move m);
    void takebackmove();
    void updateBitboards(Move m, bool undo);
    bool makeSaveMove(Move m);
    void switchSide();
    int repititions() const;
    bool materialRemis() const;
    void getGameStatus(int ply, bool& inCheck, bool& mate, bool& remis, RemisEnum& kind);
    bool positionLegal();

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
    bool whiteMoveLegal(Move m);
    bool blackMoveLegal(Move m);

    // ---- move generation ----
    int gen(int ply, bool all);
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
    // (added by the move-generation work)
};
