// Polyglot books: the key, the move code and the look-up of a position's
// entries.
#include <fstream>

#include "board/board.h"
#include "notation/book.h"

PolyglotEntry PolyglotEntry::fromBytes(const unsigned char* p) {
    PolyglotEntry e;
    for (int i = 0; i < 8; ++i) e.key = e.key << 8 | p[i];
    e.move = uint16_t(p[8] << 8 | p[9]);
    e.weight = uint16_t(p[10] << 8 | p[11]);
    for (int i = 12; i < 16; ++i) e.learn = e.learn << 8 | p[i];
    return e;
}

void PolyglotEntry::toBytes(unsigned char* p) const {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(key >> (56 - 8 * i));
    p[8] = uint8_t(move >> 8), p[9] = uint8_t(move);
    p[10] = uint8_t(weight >> 8), p[11] = uint8_t(weight);
    for (int i = 0; i < 4; ++i) p[12 + i] = uint8_t(learn >> (24 - 8 * i));
}

namespace {

// Polyglot counts rows from rank 1, Zelk's squares from rank 8.
constexpr int polyglotSquare(int sq) { return 8 * (7 - rowOf(sq)) + fileOf(sq); }

constexpr int CASTLE_OFFSET = 768, EP_OFFSET = 772, TURN_OFFSET = 780;

}  // namespace

uint64_t Book::polyglotKey(const Board& b) {
    uint64_t key = 0;
    for (int sq = 0; sq < 64; ++sq) {
        int color = NOCOLOR, piece = NOPIECE;
        b.getPieceFromBBs(sq, color, piece);
        if (piece == NOPIECE) continue;
        // Kinds: black pawn 0, white pawn 1, black knight 2, ... white king 11.
        const int kind = 2 * (piece - 1) + (color == WHITE ? 1 : 0);
        key ^= polyglotRandom[64 * kind + polyglotSquare(sq)];
    }
    // The rights bits run in Polyglot's order: white short, white long, black short, black long.
    for (int i = 0; i < 4; ++i)
        if (b.castleRights & (1 << i)) key ^= polyglotRandom[CASTLE_OFFSET + i];
    // The en-passant file only when a pawn of the side to move stands beside
    // the pawn that has just made its double step (legal or not).
    if (b.epSquare != 0) {
        const bool white = b.sideToMove == WHITE;
        const int pushed = white ? b.epSquare + 8 : b.epSquare - 8;
        const U64 takers = white ? b.wPawns : b.bPawns;
        const int file = fileOf(pushed);
        const U64 beside = (file > 0 ? BBTables::bbmask[pushed - 1] : 0) |
                           (file < 7 ? BBTables::bbmask[pushed + 1] : 0);
        if (takers & beside) key ^= polyglotRandom[EP_OFFSET + file];
    }
    if (b.sideToMove == WHITE) key ^= polyglotRandom[TURN_OFFSET];
    return key;
}

uint16_t Book::polyglotMove(Move m) {
    int to = m.to();
    // Castling is stored as the king taking its own rook: e1h1, e1a1, e8h8, e8a8.
    if (m.has(Move::CSTL)) to = fileOf(to) == 6 ? to + 1 : to - 2;
    const int prom = m.has(Move::PROM) ? m.promPiece() - 1 : 0;  // knight 1 ... queen 4
    return uint16_t(prom << 12 | polyglotSquare(m.from()) << 6 | polyglotSquare(to));
}

bool Book::readEntry(std::streamoff index, PolyglotEntry& e) {
    unsigned char buf[PolyglotEntry::SIZE];
    file.clear();
    file.seekg(index * PolyglotEntry::SIZE, std::ios::beg);
    if (!file.read(reinterpret_cast<char*>(buf), PolyglotEntry::SIZE)) return false;
    e = PolyglotEntry::fromBytes(buf);
    return true;
}

int Book::polyglotEntries(uint64_t key, PolyglotEntry* out, int max) {
    if (!file.is_open() || fileFormat != POLYGLOT) return 0;
    // The first entry with a key not below the wanted one.
    std::streamoff low = 0, high = fileSize / PolyglotEntry::SIZE;
    PolyglotEntry e;
    while (low < high) {
        const std::streamoff mid = low + (high - low) / 2;
        if (!readEntry(mid, e)) return 0;
        if (e.key < key)
            low = mid + 1;
        else
            high = mid;
    }
    int found = 0;
    for (std::streamoff i = low; found < max && readEntry(i, e) && e.key == key; ++i)
        if (e.move != 0) out[found++] = e;
    return found;
}
