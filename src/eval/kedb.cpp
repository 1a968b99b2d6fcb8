#include "eval/kedb.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "board/board.h"
#include "board/hash.h"
#include "board/phash.h"

KEDB KEDB::kedbObject;

std::ostream& KEDB::say() {
    static std::ostream silent(nullptr);  // no buffer: every write is dropped
    return quiet ? silent : std::cout;
}

namespace {

constexpr int PER_SIDE = 64 * 64 * 32;      // white king, black king, pawn index
constexpr int UNDECIDED = KEDB::UNDECIDED;  // members see KEDB::ILLEGAL and KEDB::WON directly

constexpr int entry(int wk, int bk, int k) { return wk << 11 | bk << 5 | k; }
constexpr int pawnIndexOf(int sq) { return (sq >> 3) * 4 + (sq & 7); }
constexpr int pawnSquareOf(int k) { return 8 * (k / 4) + k % 4; }
int kingDistance(int a, int b) {
    int dr = std::abs((a >> 3) - (b >> 3)), df = std::abs((a & 7) - (b & 7));
    return dr > df ? dr : df;
}

// What the builder changes on the global board, so that it can hand the
// board back as it found it (a game in progress, or the untouched start).
class BoardState {
  public:
    explicit BoardState(const Board& b)
        : side(b.sideToMove),
          ep(b.epSquare),
          wk(b.whiteKingSq),
          bk(b.blackKingSq),
          halfmove(b.halfmoveClock),
          castle(b.castleRights),
          ply(b.gamePly),
          base(b.recordBase),
          irreversible(b.irreversibleCount),
          wCastled(b.whiteCastled),
          bCastled(b.blackCastled),
          z{b.z1, b.z2, b.zp1, b.zp2},
          material(b.material),
          nW(b.nWhitePieces),
          nB(b.nBlackPieces),
          wSet(b.whitePieceSet),
          bSet(b.blackPieceSet),
          stack0(b.stacks[0]),
          genStack(b.genStack),
          record0(b.gameRecord[0]),
          key0(b.keyHistory[0]) {
        for (int i = 0; i < N_BB; ++i) bbs[i] = b.*bbFields[i];
        for (int p = 0; p < 7; ++p) counts[0][p] = b.whiteCount[p], counts[1][p] = b.blackCount[p];
        std::copy(std::begin(b.pieceOn), std::end(b.pieceOn), pieceOn);
    }
    void restore(Board& b) const {
        b.sideToMove = side, b.epSquare = ep, b.whiteKingSq = wk, b.blackKingSq = bk;
        b.halfmoveClock = halfmove, b.castleRights = castle, b.gamePly = ply, b.recordBase = base;
        b.irreversibleCount = irreversible, b.whiteCastled = wCastled, b.blackCastled = bCastled;
        b.z1 = z[0], b.z2 = z[1], b.zp1 = z[2], b.zp2 = z[3];
        b.material = material, b.nWhitePieces = nW, b.nBlackPieces = nB;
        b.whitePieceSet = wSet, b.blackPieceSet = bSet;
        b.stacks[0] = stack0, b.genStack = genStack;
        b.gameRecord[0] = record0, b.keyHistory[0] = key0;
        for (int i = 0; i < N_BB; ++i) b.*bbFields[i] = bbs[i];
        for (int p = 0; p < 7; ++p) b.whiteCount[p] = counts[0][p], b.blackCount[p] = counts[1][p];
        std::copy(std::begin(pieceOn), std::end(pieceOn), b.pieceOn);
    }

  private:
    static constexpr int N_BB = 21;
    static constexpr U64 Board::*bbFields[N_BB] = {
        &Board::wPieces,     &Board::bPieces,  &Board::wPiec90C,  &Board::bPiec90C,
        &Board::wPiec45C,    &Board::bPiec45C, &Board::wPiec45AC, &Board::bPiec45AC,
        &Board::wPawns,      &Board::bPawns,   &Board::wRooks,    &Board::bRooks,
        &Board::wQueens,     &Board::bQueens,  &Board::wBishops,  &Board::bBishops,
        &Board::wKnights,    &Board::bKnights, &Board::wKing,     &Board::bKing,
        &Board::emptySquares};
    ColorEnum side;
    int ep, wk, bk, halfmove, castle, ply, base, irreversible;
    bool wCastled, bCastled;
    uint32_t z[4];
    int material, nW, nB, wSet, bSet;
    MoveStack stack0;
    MoveStack* genStack;
    GameRecordEntry record0;
    uint32_t key0;
    U64 bbs[N_BB];
    int counts[2][7];
    unsigned char pieceOn[64];
};

// The positions reached by the legal moves of every undecided position, found
// once with the board's own move generator; the phases then only look them up.
struct Successors {
    std::vector<uint32_t> first;  // range of entry e: [first[e], first[e + 1])
    std::vector<uint32_t> list;
    std::vector<uint8_t> hopeless;  // black to move: no legal move, or the pawn is lost
};

// side: 0 black to move, 1 white to move.
Successors findSuccessors(const std::vector<uint8_t>* W) {
    Successors s;
    s.first.assign(2 * PER_SIDE + 1, 0);
    s.hopeless.assign(PER_SIDE, 0);
    s.list.reserve(1 << 21);
    Board* b = &Board::board;
    ByteBoard bb;
    for (int side = 0; side < 2; ++side) {
        for (int e = 0; e < PER_SIDE; ++e) {
            const int id = side * PER_SIDE + e;
            s.first[id] = static_cast<uint32_t>(s.list.size());
            const int k = e & 31;
            if (W[side][e] != UNDECIDED || k < 4 || k >= 28) continue;
            const int A = e >> 11, B = (e >> 5) & 63, p = pawnSquareOf(k);
            bb.colors[A] = WHITE, bb.pieces[A] = KING;
            bb.colors[B] = BLACK, bb.pieces[B] = KING;
            bb.colors[p] = WHITE, bb.pieces[p] = PAWN_P;
            KEDB::load_position(b, side ? WHITE : BLACK, bb);
            bb.colors[A] = bb.pieces[A] = bb.colors[B] = bb.pieces[B] = 0;
            bb.colors[p] = bb.pieces[p] = 0;

            b->gen(0, true);
            const MoveStack& st = b->stacks[0];
            const int n = st.moveCount;
            Move moves[MAX_MOVES];
            for (int i = 0; i < n; ++i) moves[i] = st.moves[i];
            int legal = 0;
            for (int i = 0; i < n; ++i) {
                b->makemove(moves[i]);
                if (b->positionLegal()) {
                    ++legal;
                    if (b->wPawns == 0) {
                        if (side == 0) s.hopeless[e] = 1;  // the pawn is taken
                    } else {
                        s.list.push_back(static_cast<uint32_t>(
                            entry(b->whiteKingSq, b->blackKingSq, pawnIndexOf(lsb(b->wPawns)))));
                    }
                }
                b->takebackmove();
            }
            if (side == 0 && legal == 0) s.hopeless[e] = 1;  // stalemate or mate
        }
    }
    s.first[2 * PER_SIDE] = static_cast<uint32_t>(s.list.size());
    return s;
}

void abortUnreadable(const std::string& name) {
    const std::string bang(47, '!');
    std::cout << std::endl
              << bang << std::endl
              << "ERROR in kedb.cpp" << std::endl
              << "Couldn't open " << name << std::endl
              << "Zelk can't play with full strength now ... " << std::endl
              << bang << std::endl;
    std::exit(1);
}

}  // namespace

unsigned KEDB::kpk_index(const Board* b) const {
    int pawn, strong, weak;
    bool strongToMove;
    if (b->wPawns) {
        pawn = lsb(b->wPawns), strong = b->whiteKingSq, weak = b->blackKingSq;
        strongToMove = b->sideToMove == WHITE;
        if (pawn & 4) pawn ^= 7, strong ^= 7, weak ^= 7;
    } else if (b->bPawns) {
        pawn = msb(b->bPawns), strong = b->blackKingSq, weak = b->whiteKingSq;
        strongToMove = b->sideToMove == BLACK;
        const int flip = (pawn & 4) ? 63 : 56;
        pawn ^= flip, strong ^= flip, weak ^= flip;
    } else {
        return 0;  // no pawn: an entry that is always a draw
    }
    return index(pawnIndexOf(pawn), weak, strong, strongToMove);
}

void KEDB::load_db() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(FILE_NAME, ec);
    const char* why = nullptr;
    if (!fs::exists(st)) {
        // Not "not found": XBoard takes those words in an engine's first lines
        // for a program that failed to start, and gives up on it.
        why = "#kedb.kpk missing: KPK database built";
    } else if (fs::is_regular_file(st)) {
        const auto size = fs::file_size(FILE_NAME, ec);
        // Any other length was not written by the builder: a short copy would
        // turn wins into draws unnoticed.
        if (!ec && size != static_cast<std::uintmax_t>(FILE_BYTES))
            why = "#kedb.kpk was not 32768 bytes long: KPK database built again";
    }
    if (why) {
        // One line on a first start in a new folder; the builder's own report
        // is for create_kedb.
        quiet = true;
        const bool written = create_kpk_db("#");
        quiet = false;
        std::cout << why << (written ? ", written to kedb.kpk" : ", kept in memory only")
                  << std::endl;
    } else {
        read_db(FILE_NAME, bits);
    }
    loaded = true;
}

bool KEDB::read_db(const std::string& name, uint32_t* words) {
    std::cout << "Loading " << name << " ... ";
    std::ifstream in(name, std::ios::binary);
    if (!in.is_open()) abortUnreadable(name);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) abortUnreadable(name);  // a directory, or a read error
    const std::streamoff count = size / 4 < WORDS ? size / 4 : WORDS;
    unsigned char buf[4];
    for (std::streamoff i = 0; i < count; ++i) {
        if (!in.read(reinterpret_cast<char*>(buf), 4)) abortUnreadable(name);
        words[i] = uint32_t(buf[0]) | uint32_t(buf[1]) << 8 | uint32_t(buf[2]) << 16 |
                   uint32_t(buf[3]) << 24;
    }
    std::cout << "OK" << std::endl << std::endl;
    return true;
}

bool KEDB::write_db(const std::string& name, const uint32_t* words, int wordCount) {
    say() << linePrefix << "Writing data ... ";
    // Written aside and renamed over the old file: a reader (another engine
    // starting in the same folder) never sees a half-written database.
    const std::string tmp = name + "." + std::to_string(::getpid()) + ".tmp";
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f.is_open()) {
        say() << std::endl
              << linePrefix << "ERROR in kedb.cpp" << std::endl
              << linePrefix << "Couldn't open " << name << std::endl;
        return false;
    }
    for (int i = 0; i < wordCount; ++i) {
        const uint32_t w = words[i];
        const char buf[4] = {char(w & 255), char(w >> 8 & 255), char(w >> 16 & 255),
                             char(w >> 24 & 255)};
        f.write(buf, 4);
    }
    f.close();
    std::error_code ec;
    if (!f || (std::filesystem::rename(tmp, name, ec), ec)) {
        std::filesystem::remove(tmp, ec);
        say() << std::endl
              << linePrefix << "ERROR in kedb.cpp" << std::endl
              << linePrefix << "Couldn't write " << name << std::endl;
        return false;
    }
    say() << "OK" << std::endl << linePrefix << std::endl;
    return true;
}

int KEDB::phase0_entry(int side, int A, int B, int k) {
    const int p = pawnSquareOf(k);
    if (kingDistance(A, B) <= 1 || A == p || B == p) return ILLEGAL;
    if (side == 0) return UNDECIDED;
    if (B == p - 7 || ((p & 7) != 0 && B == p - 9)) return ILLEGAL;  // the pawn attacks B
    // A safe promotion: the queen square is free and out of the black king's
    // reach or covered by the white king.
    const int q = p - 8;
    if ((p >> 3) == 1 && q != A && q != B && (kingDistance(B, q) > 1 || kingDistance(A, q) == 1))
        return WON;
    return UNDECIDED;
}

void KEDB::load_position(Board* b, int side, const ByteBoard& bb) {
    b->castleRights = 0;
    b->epSquare = 0;
    b->halfmoveClock = 0;
    b->gamePly = 1;
    b->recordBase = b->gamePly;  // the record starts at the set-up
    b->irreversibleCount = 0;
    b->sideToMove = ColorEnum(side);
    b->nullMoves = 0;
    // Keys from scratch, so that the position is a sound board for the moves played on it.
    b->z1 = b->hashTable->z1_value(bb.pieces, bb.colors);
    b->z2 = b->hashTable->z2_value(bb.pieces, bb.colors);
    b->zp1 = b->pawnHashTable->zp1_value(bb.pieces, bb.colors);
    b->zp2 = b->pawnHashTable->zp2_value(bb.pieces, bb.colors);
    b->initBitBoardsFromByteBoard(bb);
    b->initStatsFromBitboards();
    // The keys of the position too: checked builds compare them after every move.
    b->z1 = b->hashTable->z1_value(bb.pieces, bb.colors);
    b->z2 = b->hashTable->z2_value(bb.pieces, bb.colors);
    b->zp1 = b->pawnHashTable->zp1_value(bb.pieces, bb.colors);
    b->zp2 = b->pawnHashTable->zp2_value(bb.pieces, bb.colors);
}

bool KEDB::create_kpk_db(const char* prefix) {
    linePrefix = prefix;
    const std::string pre = prefix;
    const BoardState saved(Board::board);

    // Phase 0: the legal positions, and White's safe promotions.
    std::vector<uint8_t> W[2] = {std::vector<uint8_t>(PER_SIDE, UNDECIDED),
                                 std::vector<uint8_t>(PER_SIDE, UNDECIDED)};
    long legal = 0, wins = 0;
    for (int side = 0; side < 2; ++side)
        for (int A = 0; A < 64; ++A)
            for (int B = 0; B < 64; ++B)
                for (int k = 4; k < 28; ++k) {
                    const int w = phase0_entry(side, A, B, k);
                    W[side][entry(A, B, k)] = uint8_t(w);
                    legal += w != ILLEGAL;
                    wins += w == WON;
                }
    say() << pre << "Legal Positions: " << legal << std::endl;
    say() << pre << "Won Positions after Phase 0 = " << wins << std::endl;

    const Successors s = findSuccessors(W);

    // Phases: Black to move first, then alternating; each reads only the
    // other side's array.
    for (int phase = 1, side = 0;; ++phase, side ^= 1) {
        say() << pre << "Phase = " << phase << (side ? " ... White To Move" : " ... Black To Move")
              << std::endl;
        const std::vector<uint8_t>& other = W[side ^ 1];
        std::vector<uint8_t>& own = W[side];
        long found = 0;
        for (int e = 0; e < PER_SIDE; ++e) {
            // Pawn indices beyond ranks 7 to 2 are no positions.
            if (own[e] != UNDECIDED || (e & 31) < 4 || (e & 31) >= 28) continue;
            const uint32_t* it = s.list.data() + s.first[side * PER_SIDE + e];
            const uint32_t* end = s.list.data() + s.first[side * PER_SIDE + e + 1];
            bool won;
            if (side == 0) {
                won = !s.hopeless[e];
                for (; won && it != end; ++it) won = other[*it] == WON;
            } else {
                won = false;
                for (; !won && it != end; ++it) won = other[*it] == WON;
            }
            if (won) own[e] = WON, ++found;
        }
        if (found == 0) break;
        wins += found;
        say() << pre << "Won Positions = " << wins << std::endl;
    }

    std::fill(bits, bits + WORDS, 0u);
    long legalOf[2] = {0, 0}, drawsOf[2] = {0, 0};
    for (int side = 0; side < 2; ++side)
        for (int A = 0; A < 64; ++A)
            for (int B = 0; B < 64; ++B)
                for (int k = 4; k < 28; ++k) {
                    const uint8_t w = W[side][entry(A, B, k)];
                    if (w != ILLEGAL) ++legalOf[side];
                    if (w == UNDECIDED) ++drawsOf[side];
                    if (w == WON) {
                        const unsigned i = index(k, B, A, side == 1);
                        bits[i >> 5] |= 1u << (i & 31);
                    }
                }
    // Twice: the mirrored files e-h hold as many.
    say() << pre << "WTM -- Legal Positions = " << 2 * legalOf[1] << std::endl;
    say() << pre << "WTM -- Draws           = " << 2 * drawsOf[1] << std::endl;
    say() << pre << "BTM -- Legal Positions = " << 2 * legalOf[0] << std::endl;
    say() << pre << "BTM -- Draws           = " << 2 * drawsOf[0] << std::endl;

    saved.restore(Board::board);
    const bool written = write_db(FILE_NAME, bits, WORDS);
    linePrefix = "";
    return written;
}
