#pragma once
// Helpers shared by the move-machinery tests: positions from FEN, the perft
// reference data, whole-board snapshots and keys from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/hash.h"
#include "board/phash.h"
#include "notation/notation.h"

namespace zt {

inline Board& board() { return Board::board; }

// Sets the global board up; fails the test on a bad FEN.
inline void setFen(const std::string& fen) {
    std::string f = fen;
    ASSERT_TRUE(board().load_fen(f)) << fen;
}

// Plays the listed move (coordinate form) from the ply-0 list; fails when absent.
inline void play(const std::string& coord) {
    Board& b = board();
    b.gen(0, true);
    for (int i = 0; i < b.stacks[0].moveCount; ++i) {
        if (b.stacks[0].moves[i].toString() == coord) {
            b.makemove(b.stacks[0].moves[i]);
            return;
        }
    }
    FAIL() << "no move " << coord;
}

// Sets up a position that the FEN set-up rightly refuses (the side not to
// move in check, adjacent kings): only for tests of how the generators cope.
inline void setBrokenFen(const std::string& fen) {
    std::string f = fen;
    ByteBoard bb;
    int ep = 0, half = 0, castle = 0, moveNo = 0;
    ColorEnum side = WHITE;
    ASSERT_TRUE(Notation::load_fen(f, bb, ep, half, castle, moveNo, side)) << fen;
    Board& b = board();
    b.initBitBoardsFromByteBoard(bb);
    b.initStatsFromBitboards();
    b.sideToMove = side, b.epSquare = ep, b.halfmoveClock = half, b.castleRights = castle;
    b.gamePly = b.recordBase = 0;
    b.z1 = b.hashTable->z1_value(bb.pieces, bb.colors);
    b.z2 = b.hashTable->z2_value(bb.pieces, bb.colors);
    b.zp1 = b.pawnHashTable->zp1_value(bb.pieces, bb.colors);
    b.zp2 = b.pawnHashTable->zp2_value(bb.pieces, bb.colors);
}

struct PerftCase {
    std::string fen;
    std::vector<int64_t> counts;  // counts[d - 1] is the count at depth d
};

// The positions of tests/data/perft.epd ("FEN ;D1 n ;D2 n ...").
inline std::vector<PerftCase> perftCases() {
    std::vector<PerftCase> cases;
    std::ifstream in(std::string(ZELK_TEST_DATA) + "/perft.epd");
    std::string line;
    while (std::getline(in, line)) {
        size_t semi = line.find(';');
        if (semi == std::string::npos) continue;
        PerftCase c;
        c.fen = line.substr(0, semi);
        while (!c.fen.empty() && c.fen.back() == ' ') c.fen.pop_back();
        std::istringstream rest(line.substr(semi));
        std::string tag;
        int64_t n;
        while (rest >> tag >> n) c.counts.push_back(n);
        cases.push_back(c);
    }
    return cases;
}

// Every field of the position (the move stacks and the scratch set aside).
struct Snapshot {
    int side, ep, wk, bk, half, castle, ply, base, irrev;
    bool wCastled, bCastled;
    uint32_t z1, z2, zp1, zp2;
    U64 sets[20];
    int wCount[7], bCount[7], nW, nB, material, wSet, bSet;

    static Snapshot of(const Board& b) {
        Snapshot s{};
        s.side = b.sideToMove, s.ep = b.epSquare, s.wk = b.whiteKingSq, s.bk = b.blackKingSq;
        s.half = b.halfmoveClock, s.castle = b.castleRights, s.ply = b.gamePly;
        s.base = b.recordBase, s.irrev = b.irreversibleCount;
        s.wCastled = b.whiteCastled, s.bCastled = b.blackCastled;
        s.z1 = b.z1, s.z2 = b.z2, s.zp1 = b.zp1, s.zp2 = b.zp2;
        const U64 sets[20] = {b.wPieces,  b.bPieces,   b.wPiec90C,  b.bPiec90C, b.wPiec45C,
                              b.bPiec45C, b.wPiec45AC, b.bPiec45AC, b.wPawns,   b.bPawns,
                              b.wRooks,   b.bRooks,    b.wQueens,   b.bQueens,  b.wBishops,
                              b.bBishops, b.wKnights,  b.bKnights,  b.wKing,    b.bKing};
        std::copy(sets, sets + 20, s.sets);
        std::copy(b.whiteCount, b.whiteCount + 7, s.wCount);
        std::copy(b.blackCount, b.blackCount + 7, s.bCount);
        s.nW = b.nWhitePieces, s.nB = b.nBlackPieces, s.material = b.material;
        s.wSet = b.whitePieceSet, s.bSet = b.blackPieceSet;
        return s;
    }
    // Names of the fields that differ, empty when equal.
    std::string diff(const Snapshot& o) const {
        std::string d;
        auto chk = [&](bool same, const char* name) {
            if (!same) d += std::string(name) + " ";
        };
        chk(side == o.side, "sideToMove");
        chk(ep == o.ep, "epSquare");
        chk(wk == o.wk && bk == o.bk, "kingSquares");
        chk(half == o.half, "halfmoveClock");
        chk(castle == o.castle, "castleRights");
        chk(ply == o.ply && base == o.base, "gamePly");
        chk(irrev == o.irrev, "irreversibleCount");
        chk(wCastled == o.wCastled && bCastled == o.bCastled, "castled");
        chk(z1 == o.z1 && z2 == o.z2, "z1/z2");
        chk(zp1 == o.zp1 && zp2 == o.zp2, "zp1/zp2");
        for (int i = 0; i < 20; ++i)
            chk(sets[i] == o.sets[i], ("set#" + std::to_string(i)).c_str());
        chk(std::equal(wCount, wCount + 7, o.wCount) && std::equal(bCount, bCount + 7, o.bCount),
            "counts");
        chk(nW == o.nW && nB == o.nB, "nPieces");
        chk(material == o.material, "material");
        chk(wSet == o.wSet && bSet == o.bSet, "pieceSets");
        return d;
    }
};

// The four keys computed from the pieces alone.
inline void keysFromScratch(const Board& b, uint32_t k[4]) {
    ByteBoard bb;
    b.initByteBoardFromBitBoards(bb);
    k[0] = b.hashTable->z1_value(bb.pieces, bb.colors);
    k[1] = b.hashTable->z2_value(bb.pieces, bb.colors);
    k[2] = b.pawnHashTable->zp1_value(bb.pieces, bb.colors);
    k[3] = b.pawnHashTable->zp2_value(bb.pieces, bb.colors);
}

// Fills the key tables with distinct test values for its lifetime and then
// restores them. Keys set up from scratch stay as the tables' own code gives
// them; keys changed by moves then differ exactly when the pieces differ.
class KeyTablesFilled {
  public:
    KeyTablesFilled() {
        uint32_t x = 0x9E3779B9u;
        int k = 0;
        forEachTable([&](uint32_t* t, int n) {
            for (int i = 0; i < n; ++i) {
                saved[k++] = t[i];
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                t[i] = x;
            }
        });
    }
    ~KeyTablesFilled() {
        int k = 0;
        forEachTable([&](uint32_t* t, int n) {
            for (int i = 0; i < n; ++i) t[i] = saved[k++];
        });
    }
    KeyTablesFilled(const KeyTablesFilled&) = delete;
    KeyTablesFilled& operator=(const KeyTablesFilled&) = delete;

  private:
    template <class F>
    static void forEachTable(F f) {
        Hash& h = *board().hashTable;
        PHash& p = *board().pawnHashTable;
        for (auto* t : {&h.z1_white, &h.z1_black, &h.z2_white, &h.z2_black}) f(&(*t)[0][0], 7 * 64);
        for (auto* t : {&p.zp1_white, &p.zp1_black, &p.zp2_white, &p.zp2_black}) f(*t, 64);
    }
    uint32_t saved[4 * 7 * 64 + 4 * 64];
};

// The moves of a list in coordinate form, blank-separated, in list order.
inline std::string moveText(const MoveStack& s) {
    std::string t;
    for (int i = 0; i < s.moveCount; ++i) {
        if (i) t += ' ';
        t += s.moves[i].toString();
    }
    return t;
}

inline std::vector<uint32_t> sortedWords(const MoveStack& s) {
    std::vector<uint32_t> w;
    for (int i = 0; i < s.moveCount; ++i) w.push_back(s.moves[i].m);
    std::sort(w.begin(), w.end());
    return w;
}

// The legal moves of the position: pseudo-legal moves whose maker's king is safe.
inline std::vector<uint32_t> legalWords(Board& b, int ply) {
    b.gen(ply, true);
    std::vector<uint32_t> w;
    const MoveStack& s = b.stacks[ply];
    for (int i = 0; i < s.moveCount; ++i) {
        b.makemove(s.moves[i]);
        if (b.positionLegal()) w.push_back(s.moves[i].m);
        b.takebackmove();
    }
    std::sort(w.begin(), w.end());
    return w;
}

// Node budget per position for the default suite: unoptimised (sanitizer)
// builds get a smaller one.
constexpr int64_t kNodeBudget =
#ifdef NDEBUG
    2000000;
#else
    100000;
#endif

}  // namespace zt
