/*
 * Prints the position as text for a person to read: the board as a diagram, the piece counts and
 * the raw bitboards. The diagram asks getPieceFromBBs about each square and does not read pieceOn.
 * A bitboard is first turned into eight strings of 0 and 1, which are then written alone or side
 * by side with others. The printing leaves the position as it is, but dumpBitBoards pauses halfway
 * for an answer from the user.
 */
#include <iostream>

#include "board/board.h"
#include "core/teestream.h"
#include "core/tools.h"

void Board::dump() const {
    static const char* sep = "  |-+-+-+-+-+-+-+-|";
    out << "   A B C D E F G H    " << (sideToMove == WHITE ? "WHITE " : "BLACK ") << "TO MOVE"
        << "  No# " << gamePly << std::endl;
    out << sep << std::endl;
    for (int row = 0; row < 8; ++row) {
        // Row 0 is printed as rank 8, so square 0 is a8, square 63 is h1 and square 8 * 6 + 4 = 52
        // is e2.
        out << ' ' << char('8' - row);
        for (int file = 0; file < 8; ++file) {
            int c, p;
            getPieceFromBBs(8 * row + file, c, p);
            char ch;
            // Taking 32 off turns a small ASCII letter into its capital, so White shows in
            // capitals. An empty dark square gets a dot: a1 has 7 + 0 = 7, which is odd.
            if (c == WHITE)
                ch = static_cast<char>(pieceChar[p] - 32);
            else if (c == BLACK)
                ch = pieceChar[p];
            else
                ch = ((row + file) & 1) ? '.' : ' ';
            out << '|' << ch;
        }
        out << '|' << std::endl << sep << std::endl;
    }
}

void Board::dumpStats() const {
    static const char* labels[6][2] = {
        {"nWhitePawns   = ", "bBlackPawns   = "}, {"nWhiteBishops = ", "bBlackBishops = "},
        {"nWhiteKnights = ", "bBlackKnights = "}, {"nWhiteRooks   = ", "bBlackRooks   = "},
        {"nWhiteQueens  = ", "bBlackQueens  = "}, {"nWhitePieces  = ", "bBlackPieces  = "}};
    // The order must follow the labels, bishops before knights, which is not the order of the
    // piece codes. The last entry counts pawns and king too.
    const int w[6] = {whiteCount[PAWN_P], whiteCount[BISHOP], whiteCount[KNIGHT],
                      whiteCount[ROOK],   whiteCount[QUEEN],  nWhitePieces};
    const int b[6] = {blackCount[PAWN_P], blackCount[BISHOP], blackCount[KNIGHT],
                      blackCount[ROOK],   blackCount[QUEEN],  nBlackPieces};
    for (int i = 0; i < 6; ++i)
        out << labels[i][0] << w[i] << " --- " << labels[i][1] << b[i] << std::endl;
}

// Bit 0 comes out top left. A rotated set is printed by its own bit numbers, so its digits do not
// stand on their board squares.
void Board::dumpBitBoard(U64 b, std::string rows[8]) {
    for (int r = 0; r < 8; ++r) {
        rows[r].assign(8, '0');
        for (int f = 0; f < 8; ++f)
            if (b & BBTables::bbmask[8 * r + f]) rows[r][f] = '1';
    }
}

void Board::dumpBitBoardToCout(Bitboard b) {
    std::string rows[8];
    dumpBitBoard(b, rows);
    for (auto& r : rows) out << r << std::endl;
}

namespace {
// Prints several bitboards side by side under their labels.
void dumpSideBySide(const char* const* labels, const U64* sets, int n) {
    // There is room for six sets, so n must not exceed 6. Labels are ten characters wide to match
    // eight digits and two spaces.
    std::string grid[6][8];
    for (int i = 0; i < n; ++i) {
        std::cout << labels[i];
        Board::dumpBitBoard(sets[i], grid[i]);
    }
    std::cout << std::endl;
    for (int r = 0; r < 8; ++r) {
        for (int i = 0; i < n; ++i) std::cout << grid[i][r] << "  ";
        std::cout << std::endl;
    }
}
}  // namespace

void Board::dumpBitBoards() const {
    static const char* wl[4] = {"wPieces   ", "wPiec45C  ", "wPiec45AC ", "wPiec90C  "};
    static const char* bl[4] = {"bPieces   ", "bPiec45C  ", "bPiec45AC ", "bPiec90C  "};
    const U64 ws[4] = {wPieces, wPiec45C, wPiec45AC, wPiec90C};
    const U64 bs[4] = {bPieces, bPiec45C, bPiec45AC, bPiec90C};
    std::cout << "------------------------- WHITE PIECES -----------------" << std::endl;
    dumpSideBySide(wl, ws, 4);
    std::cout << "------------------------- BLACK PIECES -----------------" << std::endl;
    dumpSideBySide(bl, bs, 4);
    std::cout << "WEITER (j/n)?  " << std::flush;
    // The first word answers; the rest of its line is not a console command.
    std::string line, answer;
    readLine(line);
    line = StringTools::trim(line);
    // With no blank in the line the whole of it is the answer; an empty line gives an empty
    // answer, which ends the dump here.
    answer = line.substr(0, line.find_first_of(" \t"));
    if (answer != "j") return;
    static const char* wi[6] = {"wPawns    ", "wBishops  ", "wKnights  ",
                                "wRooks    ", "wQueens   ", "wKing     "};
    static const char* bi[6] = {"bPawns    ", "bBishops  ", "bKnights  ",
                                "bRooks    ", "bQueens   ", "bKing     "};
    const U64 wp[6] = {wPawns, wBishops, wKnights, wRooks, wQueens, wKing};
    const U64 bp[6] = {bPawns, bBishops, bKnights, bRooks, bQueens, bKing};
    std::cout << "-------- INDIVIDUAL PIECES WHITE --------------------------" << std::endl;
    dumpSideBySide(wi, wp, 6);
    std::cout << "-------- INDIVIDUAL PIECES BLACK --------------------------" << std::endl;
    dumpSideBySide(bi, bp, 6);
}
