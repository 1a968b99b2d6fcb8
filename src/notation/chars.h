#pragma once
#include "board/types.h"

// Character classes shared by the FEN, SAN and coordinate-move readers.
namespace Chars {
constexpr bool isFile(char c) { return c >= 'a' && c <= 'h'; }
constexpr bool isRank(char c) { return c >= '1' && c <= '8'; }
// Square of a file letter and rank digit (a8 = 0).
constexpr int squareOf(char file, char rank) { return (file - 'a') + 8 * ('8' - rank); }
// Piece code of an upper-case piece letter PNBRQK, else NOPIECE.
constexpr int pieceOfLetter(char c) {
    switch (c) {
        case 'P':
            return PAWN_P;
        case 'N':
            return KNIGHT;
        case 'B':
            return BISHOP;
        case 'R':
            return ROOK;
        case 'Q':
            return QUEEN;
        case 'K':
            return KING;
    }
    return NOPIECE;
}
// Piece code of a promotion letter NBRQ, else NOPIECE.
constexpr int promotionOfLetter(char c) {
    int p = pieceOfLetter(c);
    return p >= KNIGHT && p <= QUEEN ? p : NOPIECE;
}
}  // namespace Chars
