/*
 * Writes packed moves as text and searches or reorders the move list of one ply. Most searches go
 * front to back and compare with Move::sameAs, so a word holding little more than two squares
 * finds the listed move with all its flags. Scores lie in an array parallel to the moves, so a
 * swap in one needs the same swap in the other.
 */
#include "board/move.h"

#include <iostream>
#include <string>

#include "core/tools.h"

namespace {
// Indexed by promField(), the piece code minus 2.
const char promLetter[4] = {'n', 'b', 'r', 'q'};
// Square 0 is a8 and rows run downwards: 52 has file 4 and row 6, giving e2.
std::string squareName(int sq) { return std::string{char('a' + (sq & 7)), char('8' - (sq >> 3))}; }
}  // namespace

std::string Move::toString() const {
    std::string s = squareName(from()) + squareName(to());
    // The flag must be tested, because a field of 0 also stands for a knight.
    if (has(PROM)) s += promLetter[promField()];
    return s;
}

std::string Move::specialToString() const {
    std::string s;
    if (has(CAP)) s += "x ";
    if (has(CSTL)) s += "CSTL ";
    if (has(EP_CAP)) s += "(ep) ";
    if (has(DBL_STEP)) s += "P2 ";
    if (has(PAWN)) s += "PAWN ";
    if (has(PROM)) {
        s += "PROM ";
        s += promLetter[promField()];
    }
    return s;
}

void Move::dump() const {
    std::cout << "MOVE: " << toString() << " --- "
              << "PROMOTE = " << promPiece() << ", SPECIAL = " << specialToString() << std::endl;
}

Move MoveStack::findMove(unsigned char from, unsigned char to, unsigned char prom) const {
    uint32_t key = uint32_t(from) | uint32_t(to) << 8;
    if (prom != 0) key |= Move::PROM;
    // The shift leaves the square bits alone, and sameAs reads this field just for listed
    // promotions.
    key += uint32_t(int(prom) - 2) << Move::PROM_PIECE_SHIFT;
    Move k(key);
    for (int i = 0; i < moveCount; ++i)
        if (k.sameAs(moves[i])) return moves[i];
    return Move();
}

std::vector<Move> MoveStack::findMoves(unsigned char from, unsigned char to, unsigned char prom,
                                       bool fileKnown, bool rankKnown) const {
    std::vector<Move> found;
    for (int i = 0; i < moveCount; ++i) {
        const Move& mv = moves[i];
        if (mv.to() != to) continue;
        // Bits 0-2 of a square are its file, bits 3-5 its row; an unknown part of from is ignored.
        if (fileKnown && (mv.from() & 7) != (from & 7)) continue;
        if (rankKnown && (mv.from() & 0x38) != (from & 0x38)) continue;
        if (prom != 0 && mv.promPiece() != prom) continue;
        found.push_back(mv);
    }
    return found;
}

bool MoveStack::swap_0_with(Move mv) {
    for (int i = 0; i < moveCount; ++i) {
        if (!mv.sameAs(moves[i])) continue;
        if (i > 0) {
            std::swap(moves[0], moves[i]);
            std::swap(scores[0], scores[i]);
        }
        return true;
    }
    return false;
}

void MoveStack::dump() const {
    for (int i = 0; i < moveCount; ++i) {
        if ((i + 1) % 15 == 0) {  // before the 15th, 30th, ... line
            std::cout << "WEITER (j/n)? " << std::flush;
            std::string answer;
            // End of input, an empty line or any answer not starting with j ends the listing.
            if (!readLine(answer) || answer.empty() || answer[0] != 'j') break;
        }
        std::cout << i << " - " << moves[i].toString() << ", " << moves[i].specialToString()
                  << std::endl;
    }
    std::cout << std::endl;
}

bool moveInList(Move mv, const std::vector<Move>& list) {
    for (const Move& e : list)
        if (mv.sameAs(e)) return true;
    return false;
}

int MoveStack::firstTop(int i) const {
    int top = scores[i];
    // Needs i < moveCount. Scores 3, 9, 9 from position 0 give top 9, and the second pass stops at
    // position 1, the first of the equals, as the strict comparison in selectBest does.
    for (int j = i + 1; j < moveCount; ++j) top = scores[j] > top ? scores[j] : top;
    int best = i;
    while (scores[best] != top) ++best;
    return best;
}
