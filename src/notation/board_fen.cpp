#include <cstring>
#include <fstream>

#include "board/hash.h"
#include "board/phash.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "notation/notation.h"

namespace {

// Whether the piece of colour `by` on the ByteBoard attacks square sq.
bool attackedOnByteBoard(const ByteBoard& bb, int sq, int by) {
    auto any = [&](U64 from, int piece) {
        for (; from; from &= from - 1) {
            int s = lsb(from);
            if (bb.colors[s] == by && bb.pieces[s] == piece) return true;
        }
        return false;
    };
    U64 pawnFrom = by == WHITE ? BBTables::blackPawnCaps[sq] : BBTables::whitePawnCaps[sq];
    if (any(pawnFrom, PAWN_P) || any(BBTables::knight_attacks[sq], KNIGHT) ||
        any(BBTables::king_attacks[sq], KING))
        return true;
    static const int dr[8] = {-1, -1, -1, 0, 0, 1, 1, 1}, df[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    for (int d = 0; d < 8; ++d) {
        bool diagonal = dr[d] != 0 && df[d] != 0;
        for (int r = rowOf(sq) + dr[d], f = fileOf(sq) + df[d]; r >= 0 && r < 8 && f >= 0 && f < 8;
             r += dr[d], f += df[d]) {
            int s = 8 * r + f;
            if (bb.pieces[s] == NOPIECE) continue;
            if (bb.colors[s] == by &&
                (bb.pieces[s] == QUEEN || bb.pieces[s] == (diagonal ? BISHOP : ROOK)))
                return true;
            break;
        }
    }
    return false;
}

// The board code relies on one king per side, no pawn on a back rank and the
// side that has just moved not being in check.
bool playable(const ByteBoard& bb, ColorEnum side) {
    int kings[3] = {0, 0, 0}, kingSq[3] = {0, 0, 0};
    for (int s = 0; s < 64; ++s) {
        if (bb.pieces[s] == KING && bb.colors[s] <= WHITE)
            ++kings[bb.colors[s]], kingSq[bb.colors[s]] = s;
        if (bb.pieces[s] == PAWN_P && (rowOf(s) == 0 || rowOf(s) == 7)) return false;
    }
    if (kings[WHITE] != 1 || kings[BLACK] != 1) return false;
    int waiting = opponent(side);
    return !attackedOnByteBoard(bb, kingSq[waiting], side);
}

// No game reaches more than 16 men of a side, more than 8 pawns, or more
// promoted pieces than missing pawns allow; the move-list size (MAX_MOVES)
// relies on it, and play keeps it so.
bool reachableMaterial(const ByteBoard& bb) {
    for (int c : {WHITE, BLACK}) {
        int n[7] = {}, lightBishops = 0, darkBishops = 0;
        for (int s = 0; s < 64; ++s) {
            if (bb.colors[s] != c || bb.pieces[s] > KING) continue;
            ++n[bb.pieces[s]];
            if (bb.pieces[s] == BISHOP) ++((rowOf(s) + fileOf(s)) & 1 ? darkBishops : lightBishops);
        }
        auto beyond = [](int have, int start) { return have > start ? have - start : 0; };
        const int men = n[PAWN_P] + n[KNIGHT] + n[BISHOP] + n[ROOK] + n[QUEEN] + n[KING];
        const int promoted = beyond(n[QUEEN], 1) + beyond(n[ROOK], 2) + beyond(n[KNIGHT], 2) +
                             beyond(lightBishops, 1) + beyond(darkBishops, 1);
        if (men > 16 || n[PAWN_P] > 8 || promoted > 8 - n[PAWN_P]) return false;
    }
    return true;
}

// An en-passant square needs the pawn that has just passed it; without one it
// is dropped, since capturing a missing pawn would corrupt the board.
int usableEpSquare(const ByteBoard& bb, int ep, ColorEnum side) {
    if (ep == 0) return 0;
    int pawnSq = side == WHITE ? ep + 8 : ep - 8;
    int behind = side == WHITE ? ep - 8 : ep + 8;
    bool rankOk = side == WHITE ? rowOf(ep) == 2 : rowOf(ep) == 5;
    if (!rankOk || bb.pieces[ep] != NOPIECE || bb.pieces[behind] != NOPIECE) return 0;
    if (bb.pieces[pawnSq] != PAWN_P || bb.colors[pawnSq] != opponent(side)) return 0;
    return ep;
}

}  // namespace

bool Board::load_fen(std::string& fen) {
    fen = StringTools::trim(fen);
    ByteBoard bb;
    int ep = 0, halfmove = 0, castle = 0, moveNumber = 0;
    ColorEnum side = WHITE;
    if (!Notation::load_fen(fen, bb, ep, halfmove, castle, moveNumber, side)) return false;
    if (!playable(bb, side) || !reachableMaterial(bb)) return false;
    ep = usableEpSquare(bb, ep, side);

    castleRights = castle;
    epSquare = ep;
    halfmoveClock = halfmove;
    gamePly = moveNumber;
    recordBase = gamePly;  // nothing recorded before the set-up belongs to this game
    nullMoves = 0;
    sideToMove = side;
    whiteCastled = blackCastled = false;
    irreversibleCount = 0;
    z1 = hashTable->z1_value(bb.pieces, bb.colors);
    z2 = hashTable->z2_value(bb.pieces, bb.colors);
    zp1 = pawnHashTable->zp1_value(bb.pieces, bb.colors);
    zp2 = pawnHashTable->zp2_value(bb.pieces, bb.colors);
    hashTable->clear();
    pawnHashTable->clear();
    std::memset(historyTable, 0, sizeof historyTable);
    out << "Setting up FEN position ... ";
    initBitBoardsFromByteBoard(bb);
    initStatsFromBitboards();
    out << "OK." << std::endl;
    return true;
}

bool Board::load_fen_from_file(const std::string& fileName) {
    std::string path = GlobalGameOptions::getHandle()->fenDirectory + fileName;
    out << "Opening " << path << " ... ";
    std::ifstream in(path);
    if (!in) {
        out << "Error!" << std::endl;
        return false;
    }
    out << "OK." << std::endl;
    // Only the first line counts, and a FEN needs under 100 characters: a
    // longer line (a file of zeros, a device) is refused after this many.
    constexpr size_t maxLine = 1024;
    std::string line;
    char c;
    while (line.size() <= maxLine && in.get(c) && c != '\n') line += c;
    if (line.size() > maxLine) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return load_fen(line);
}
