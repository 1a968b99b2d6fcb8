/*
 * Sets up a position and answers which piece stands where. A new position passes through three
 * forms: a byte board, from which the hash keys are computed, then the bitboards with their
 * rotated copies, then the piece list, counts and material read back from those. initialize() runs
 * these steps in that order for the start position. The constructor fills the shared tables and
 * allocates both hash tables first, which the position code relies on. Queries by square test the
 * bitboards of one colour after the other.
 */
#include "board/board.h"

#include <cstring>
#include <iostream>

#include "board/hash.h"
#include "board/phash.h"
#include "board/zelkmath.h"
#include "core/options.h"
#include "core/teestream.h"

const char Board::pieceChar[8] = " pnbrqk";

Board::Board() {
    std::cout << "#Initializing board" << std::endl;
    BBTables::init();
    GlobalGameOptions* opts = GlobalGameOptions::getHandle();
    // Each table alone is held to half the memory; together as well.
    int64_t hashBytes = opts->hashSize, pawnBytes = opts->pawnHashSize;
    const int64_t limit = ZelkMath::tableMemoryLimit();
    if (ZelkMath::capTableSizes(hashBytes, pawnBytes, limit))
        std::cout << "Allocating at most " << limit / 1024
                  << " kBytes for both hash tables (half the memory): " << hashBytes
                  << " bytes for hash, " << pawnBytes << " bytes for pawn hash" << std::endl;
    hashTable = std::make_unique<Hash>(static_cast<long>(hashBytes), 4);
    pawnHashTable = std::make_unique<PHash>(static_cast<long>(pawnBytes));
    std::cout << "#Board ready" << std::endl;
}

// Defined here, where Hash and PHash are complete types, as unique_ptr needs to delete them.
Board::~Board() = default;

void Board::initPositionData() {
    sideToMove = WHITE;
    castleRights = 15;
    whiteCastled = blackCastled = false;
    // Square 0 is a8, which no pawn can jump over, so it can mean that no en passant is possible.
    epSquare = 0;
    gamePly = 0;
    recordBase = 0;
    nullMoves = 0;
    halfmoveClock = 0;
    irreversibleCount = 0;
    hashTable->clear();
    pawnHashTable->clear();
    std::memset(historyTable, 0, sizeof historyTable);
}

void Board::initialize() {
    ByteBoard bb;
    loadInitialPosition(bb);
    initBitBoardsFromByteBoard(bb);
    initPositionData();
    initStatsFromBitboards();
}

void Board::loadInitialPosition(ByteBoard& bb) {
    out << "Loading start position ... ";
    static const unsigned char back[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
    // Rows 2 to 5 are emptied here and the loop below fills the other four, so all 64 squares are
    // set before the keys are computed.
    for (int s = A6; s <= H3; ++s) bb.colors[s] = bb.pieces[s] = 0;
    for (int f = 0; f < 8; ++f) {
        bb.colors[A8 + f] = BLACK, bb.pieces[A8 + f] = back[f];
        bb.colors[A7 + f] = BLACK, bb.pieces[A7 + f] = PAWN_P;
        bb.colors[A2 + f] = WHITE, bb.pieces[A2 + f] = PAWN_P;
        bb.colors[A1 + f] = WHITE, bb.pieces[A1 + f] = back[f];
    }
    z1 = hashTable->z1_value(bb.pieces, bb.colors);
    z2 = hashTable->z2_value(bb.pieces, bb.colors);
    zp1 = pawnHashTable->zp1_value(bb.pieces, bb.colors);
    zp2 = pawnHashTable->zp2_value(bb.pieces, bb.colors);
    out << "OK." << std::endl;
}

void Board::ensureRecordRoom() {
    // No game under the fifty-move rule comes near MAX_GAME_PLY; one that
    // goes past it drops its oldest plies in a block, so take-back stops there.
    constexpr int keep = MAX_GAME_PLY - 1000;
    const int n = recordCount();
    if (n <= MAX_GAME_PLY) return;
    // Leaves the newest keep entries: with n one above MAX_GAME_PLY, drop is 1001. Both arrays
    // shift by the same amount, so an index still names the same ply in each, and recordBase sums
    // up the plies dropped.
    const int drop = n - keep;
    // Source and target can overlap, which memmove allows and memcpy does not.
    std::memmove(gameRecord, gameRecord + drop, keep * sizeof(GameRecordEntry));
    std::memmove(keyHistory, keyHistory + drop, keep * sizeof(uint32_t));
    recordBase += drop;
}

// Rebuilds the sets from zero, so nothing of the former position is left in them. The king squares
// are set only where a king is met: a board without one keeps the old whiteKingSq or blackKingSq.
void Board::initBitBoardsFromByteBoard(const ByteBoard& bb) {
    wPieces = bPieces = 0;
    wPawns = bPawns = wRooks = bRooks = wQueens = bQueens = 0;
    wBishops = bBishops = wKnights = bKnights = wKing = bKing = 0;
    for (int s = 0; s < 64; ++s) {
        U64 m = BBTables::bbmask[s];
        int p = bb.pieces[s];
        if (bb.colors[s] == WHITE) {
            wPieces |= m;
            switch (p) {
                case PAWN_P:
                    wPawns |= m;
                    break;
                case KNIGHT:
                    wKnights |= m;
                    break;
                case BISHOP:
                    wBishops |= m;
                    break;
                case ROOK:
                    wRooks |= m;
                    break;
                case QUEEN:
                    wQueens |= m;
                    break;
                case KING:
                    wKing |= m, whiteKingSq = s;
                    break;
            }
        } else if (bb.colors[s] == BLACK) {
            bPieces |= m;
            switch (p) {
                case PAWN_P:
                    bPawns |= m;
                    break;
                case KNIGHT:
                    bKnights |= m;
                    break;
                case BISHOP:
                    bBishops |= m;
                    break;
                case ROOK:
                    bRooks |= m;
                    break;
                case QUEEN:
                    bQueens |= m;
                    break;
                case KING:
                    bKing |= m, blackKingSq = s;
                    break;
            }
        }
    }
    // The rotated copies hold the same pieces in other bit orders and must change together with
    // wPieces and bPieces, or slider look-ups see a wrong occupancy.
    wPiec90C = bPiec90C = wPiec45C = bPiec45C = wPiec45AC = bPiec45AC = 0;
    for (int s = 0; s < 64; ++s) {
        if (wPieces & BBTables::bbmask[s]) {
            wPiec90C |= BBTables::bbmask90C[s];
            wPiec45C |= BBTables::bbmask45C[s];
            wPiec45AC |= BBTables::bbmask45AC[s];
        }
        if (bPieces & BBTables::bbmask[s]) {
            bPiec90C |= BBTables::bbmask90C[s];
            bPiec45C |= BBTables::bbmask45C[s];
            bPiec45AC |= BBTables::bbmask45AC[s];
        }
    }
}

// Must run after the bitboards are set, since the piece list, counts, material and set bits are
// all derived from them.
void Board::initStatsFromBitboards() {
    // Indexed by piece code, so slot 0 stays empty; the king has no entry.
    const U64 white[6] = {0, wPawns, wKnights, wBishops, wRooks, wQueens};
    const U64 black[6] = {0, bPawns, bKnights, bBishops, bRooks, bQueens};
    for (int s = 0; s < 64; ++s) {
        int c, p;
        getPieceFromBBs(s, c, p);
        pieceOn[s] = static_cast<unsigned char>(p);
    }
    // Starts at 1 for the king, which the loop leaves out: in the start position 1 + 8 + 2 + 2 + 2
    // + 1 = 16.
    nWhitePieces = nBlackPieces = 1;
    material = whitePieceSet = blackPieceSet = 0;
    for (int p = 0; p < 7; ++p) whiteCount[p] = blackCount[p] = 0;
    for (int p = PAWN_P; p <= QUEEN; ++p) {
        whiteCount[p] = popCount(white[p]);
        blackCount[p] = popCount(black[p]);
        nWhitePieces += whiteCount[p];
        nBlackPieces += blackCount[p];
        // White minus Black: an extra white rook adds _piece_val[ROOK], an extra black one
        // subtracts it.
        material += (whiteCount[p] - blackCount[p]) * _piece_val[p];
        if (whiteCount[p]) whitePieceSet |= _piece_set_bit_mask[p];
        if (blackCount[p]) blackPieceSet |= _piece_set_bit_mask[p];
    }
}

void Board::initByteBoardFromBitBoards(ByteBoard& bb) const {
    for (int s = 0; s < 64; ++s) {
        int c, p;
        getPieceFromBBs(s, c, p);
        bb.colors[s] = static_cast<unsigned char>(c);
        bb.pieces[s] = static_cast<unsigned char>(p);
    }
}

// An empty square and one held by the other colour both give NOPIECE.
template <int C>
int Board::pieceOfColorOn(int sq) const {
    U64 m = BBTables::bbmask[sq];
    if (pawnsOf<C>() & m) return PAWN_P;
    if (knightsOf<C>() & m) return KNIGHT;
    if (bishopsOf<C>() & m) return BISHOP;
    if (rooksOf<C>() & m) return ROOK;
    if (queensOf<C>() & m) return QUEEN;
    if (kingOf<C>() & m) return KING;
    return NOPIECE;
}

int Board::getWhitePieceFromBBs(int sq) const { return pieceOfColorOn<WHITE>(sq); }
int Board::getBlackPieceFromBBs(int sq) const { return pieceOfColorOn<BLACK>(sq); }

void Board::getPieceFromBBs(int sq, int& color, int& piece) const {
    // The assignment inside the test relies on NOPIECE being 0; on an empty square the second
    // look-up leaves piece at 0.
    if ((piece = getWhitePieceFromBBs(sq))) {
        color = WHITE;
    } else if ((piece = getBlackPieceFromBBs(sq))) {
        color = BLACK;
    } else {
        color = NOCOLOR;
    }
}

// The king is found by its square; codes other than 1..6 are never on the board.
bool Board::whitePieceOnBoard(int piece, int sq) const {
    if (piece == KING) return whiteKingSq == sq;
    // The lower bound matters: code 0 would otherwise equal the NOPIECE found on an empty square
    // and count as present.
    return piece >= PAWN_P && piece < KING && pieceOfColorOn<WHITE>(sq) == piece;
}

bool Board::blackPieceOnBoard(int piece, int sq) const {
    if (piece == KING) return blackKingSq == sq;
    return piece >= PAWN_P && piece < KING && pieceOfColorOn<BLACK>(sq) == piece;
}
