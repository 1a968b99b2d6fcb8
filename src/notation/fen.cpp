#include <cctype>
#include <string>

#include "core/tools.h"
#include "notation/chars.h"
#include "notation/notation.h"

namespace {

// Reads a run of digits; large values saturate so no counter can overflow.
bool readNumber(const std::string& s, size_t& i, int& value) {
    size_t start = i;
    long long v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        if (v < 1000000000LL) v = v * 10 + (s[i] - '0');
        ++i;
    }
    value = static_cast<int>(v > 1000000000LL ? 1000000000LL : v);
    return i > start;
}

int pieceCode(char c) {
    return Chars::pieceOfLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
}

}  // namespace

bool Notation::load_fen(std::string& fen, ByteBoard& bb, int& epSquare, int& halfmoveClock,
                        int& castleRights, int& moveNumber, ColorEnum& side) {
    fen = StringTools::trim(fen);
    // No FEN comes near 255 characters; a longer text is refused, not cut.
    if (fen.size() > 255) return false;
    const std::string& s = fen;
    size_t i = 0;
    auto at = [&](size_t k) { return k < s.size() ? s[k] : '\0'; };

    // 1. Piece placement.
    int square = 0, column = 0;
    for (;;) {
        char c = at(i++);
        if (c == '\0') return false;
        if (c >= '1' && c <= '8') {
            int n = c - '0';
            if (square + n > 64 || column + n > 8) return false;
            for (int k = 0; k < n; ++k, ++square) bb.colors[square] = bb.pieces[square] = 0;
            column += n;
        } else if (int p = pieceCode(c)) {
            bb.colors[square] = std::isupper(static_cast<unsigned char>(c)) ? WHITE : BLACK;
            bb.pieces[square] = static_cast<unsigned char>(p);
            ++square;
            ++column;
        } else {
            return false;
        }
        if (column == 8) {
            if (square == 64) break;
            if (at(i++) != '/') return false;
            column = 0;
        }
    }

    // 2. Side to move, framed by single blanks.
    if (at(i++) != ' ') return false;
    char sideChar = at(i++);
    if (sideChar == 'w')
        side = WHITE;
    else if (sideChar == 'b')
        side = BLACK;
    else
        return false;
    if (at(i++) != ' ') return false;

    // 3. Castling rights: "-" or a run of distinct KQkq letters (possibly empty).
    castleRights = 0;
    if (at(i) == '-') {
        ++i;
        if (at(i++) != ' ') return false;
    } else {
        for (;;) {
            char c = at(i++);
            if (c == ' ') break;
            int bit = c == 'K'   ? WK_CASTLE
                      : c == 'Q' ? WQ_CASTLE
                      : c == 'k' ? BK_CASTLE
                      : c == 'q' ? BQ_CASTLE
                                 : 0;
            if (bit == 0 || (castleRights & bit)) return false;
            castleRights |= bit;
        }
    }

    // 4. En-passant square.
    char f = at(i++);
    if (f == '-') {
        epSquare = 0;
    } else {
        char r = at(i++);
        if (f < 'a' || f > 'h' || r < '1' || r > '8') return false;
        epSquare = (f - 'a') + 8 * (8 - (r - '0'));
    }

    // 5. Counters: both absent, or both present.
    if (i >= s.size()) {
        halfmoveClock = moveNumber = 0;
        return true;
    }
    if (at(i++) != ' ') return false;
    if (!readNumber(s, i, halfmoveClock)) return false;
    if (at(i++) != ' ') return false;
    int n = 0;
    if (!readNumber(s, i, n)) return false;
    moveNumber = n > 0 ? n - 1 : 0;
    // The text is trimmed: anything left after the move number is junk.
    return i == s.size();
}
