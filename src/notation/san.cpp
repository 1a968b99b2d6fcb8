/*
 * Translates between moves and their short written form, in both directions. Reading strips the
 * text from its ends until only origin hints are left, then picks the one legal move of the ply-0
 * list that fits. Writing names the move, adds as much of the origin square as other legal moves
 * demand, and plays it to find check or mate. Both rely on stacks[0] holding the moves of the
 * current position, and trial moves are taken back again.
 */
#include <string>
#include <vector>

#include "notation/chars.h"
#include "notation/notation.h"

using Chars::isFile;
using Chars::isRank;
using Chars::pieceOfLetter;
using Chars::promotionOfLetter;
using Chars::squareOf;

namespace {

bool isAnnotation(char c) { return c == '!' || c == '?'; }

// Plays the move and asks whether the mover's king is safe; the board is left as it was.
bool legalHere(Board* board, Move m) {
    board->makemove(m);
    bool ok = board->positionLegal();
    board->takebackmove();
    return ok;
}

// The legal moves of the ply-0 list that go to `to` with the given piece kind.
std::vector<Move> legalCandidates(Board* board, int from, int to, int prom, bool fileKnown,
                                  bool rankKnown, int piece) {
    std::vector<Move> found =
        board->stacks[0].findMoves(static_cast<unsigned char>(from), static_cast<unsigned char>(to),
                                   static_cast<unsigned char>(prom), fileKnown, rankKnown);
    std::vector<Move> legal;
    for (const Move& m : found)
        if (m.piece() == piece && legalHere(board, m)) legal.push_back(m);
    return legal;
}

// Square 0 is a8 and 63 is h1: for 52, 52 & 7 is 4, file e, and 52 >> 3 is 6, rank 2, which gives
// "e2".
std::string squareName(int sq) { return std::string{char('a' + (sq & 7)), char('8' - (sq >> 3))}; }

const char sanPieceLetter[8] = {'?', '\0', 'N', 'B', 'R', 'Q', 'K', '?'};
const char sanPromotionLetter[4] = {'N', 'B', 'R', 'Q'};

}  // namespace

Move Notation::san_to_move(std::string s, SAN_ParseError& error, Board* board) {
    // Each return before the list is searched reports this syntax error; on any error the result
    // is the null move.
    error = SAN_SYNTAX_ERROR;
    if (s.size() <= 1) return Move();

    // Up to two annotation marks, which must come last.
    if (isAnnotation(s.back())) s.pop_back();
    if (!s.empty() && isAnnotation(s.back())) s.pop_back();
    if (s.size() <= 1) return Move();

    // Castling is read as the king's two-square move; only a generated castling may match it.
    bool castling = false;
    if (s[0] == 'O') {
        const char* king = nullptr;
        size_t len = 0;
        bool white = board->sideToMove == WHITE;
        // The longer form is tested first because "O-O" is also the start of "O-O-O". Only the
        // front is replaced, so "O-O+" turns into "Kg1+" for White and its check mark is handled
        // below.
        if (s.compare(0, 5, "O-O-O") == 0) {
            king = white ? "Kc1" : "Kc8", len = 5;
        } else if (s.compare(0, 3, "O-O") == 0) {
            king = white ? "Kg1" : "Kg8", len = 3;
        } else {
            return Move();
        }
        s.replace(0, len, king);
        castling = true;
    }

    // A pawn move gets a piece letter too: "exd5" becomes "Pexd5", and the steps below need no
    // special case.
    if (isFile(s[0])) s.insert(s.begin(), 'P');
    if (s.back() == '+' || s.back() == '#') s.pop_back();
    if (s.size() <= 2) return Move();

    // "Pe8=Q" loses the letter and the equals sign and goes on as "Pe8"; a promotion letter
    // without the sign is a syntax error.
    int prom = promotionOfLetter(s.back());
    if (prom != NOPIECE) {
        s.pop_back();
        if (s.back() != '=') return Move();
        s.pop_back();
        if (s.size() <= 2) return Move();
    }

    char toFile = s[s.size() - 2], toRank = s[s.size() - 1];
    if (!isFile(toFile) || !isRank(toRank)) return Move();
    int to = squareOf(toFile, toRank);
    s.resize(s.size() - 2);

    int piece = pieceOfLetter(s[0]);
    if (piece == NOPIECE) return Move();
    s.erase(0, 1);

    // What is left: [file][rank][x].
    size_t i = 0;
    bool fileKnown = false, rankKnown = false;
    int from = 0;
    // For "Nbxd2" the rest is "bx": from becomes 1 and the x remains. For "R1e2" it is "1", and
    // from becomes 56. Only the known half of from is compared below.
    if (i < s.size() && isFile(s[i])) from += s[i++] - 'a', fileKnown = true;
    if (i < s.size() && isRank(s[i])) from += 8 * ('8' - s[i++]), rankKnown = true;
    if (s.size() - i > 1 || (i < s.size() && s[i] != 'x')) return Move();

    // The listed moves that fit, in list order, straight from the list (the
    // PGN reader asks for every move of every game).
    const MoveStack& list = board->stacks[0];
    bool anyCandidate = false;
    Move result;
    int legal = 0;
    for (int k = 0; k < list.moveCount; ++k) {
        const Move m = list.moves[k];
        if (m.to() != to || m.piece() != piece) continue;
        if (fileKnown && (m.from() & 7) != (from & 7)) continue;
        if (rankKnown && (m.from() & 0x38) != (from & 0x38)) continue;
        if (prom != NOPIECE && m.promPiece() != prom) continue;
        // A written promotion piece must not match a plain move whose empty field reads as a
        // knight, and "O-O" must not match an ordinary king step to g1.
        if (prom != NOPIECE && !m.has(Move::PROM)) continue;
        if (castling && !m.has(Move::CSTL)) continue;
        anyCandidate = true;
        // Only legal moves count, so a second knight that is pinned does not make the text
        // ambiguous.
        if (!legalHere(board, m)) continue;
        result = m;
        ++legal;
    }
    error = SAN_NOT_POSSIBLE;
    if (!anyCandidate) return Move();
    if (legal == 0) return Move();
    if (legal > 1) {
        error = SAN_AMBIGUOUS;
        return Move();
    }
    error = SAN_OK;
    return result;
}

std::string Notation::move_to_san(const Move& m, Board* board) {
    if (m.isNull()) return "null";

    std::string san;
    const int from = m.from(), to = m.to();
    const bool capture = m.has(Move::CAP) || m.has(Move::EP_CAP);
    const bool kingMove = m.piece() == KING;
    if (kingMove && (from == E1 || from == E8) && (to == from + 2 || to == from - 2)) {
        san = to > from ? "O-O" : "O-O-O";
    } else if (m.has(Move::PAWN) && capture) {
        san = char('a' + fileOf(from));
        san += 'x' + squareName(to);
    } else {
        // The candidates include the move itself if it is legal, so an empty list rejects it, and
        // more than one entry means the origin has to be named.
        std::vector<Move> legal =
            legalCandidates(board, 0, to, m.promPiece(), false, false, m.piece());
        if (legal.empty()) return "ILLEGAL";
        if (char letter = sanPieceLetter[m.piece()]) san = letter;
        if (legal.size() > 1) {
            bool sameFile = false, sameRank = false;
            for (const Move& o : legal) {
                if (o.from() == from) continue;
                sameFile |= fileOf(o.from()) == fileOf(from);
                sameRank |= rowOf(o.from()) == rowOf(from);
            }
            // The file letter is preferred, then the rank digit, then both. Knights on b1 and f3
            // going to d2 give "Nbd2"; rooks on a1 and a5 going to a3 share the file and give
            // "R1a3".
            std::string where = squareName(from);
            if (!sameFile)
                san += where[0];
            else if (!sameRank)
                san += where[1];
            else
                san += where;
        }
        if (capture) san += 'x';
        san += squareName(to);
    }

    if (m.has(Move::PROM)) {
        san += '=';
        san += sanPromotionLetter[m.promField()];
    }

    // Castling and pawn captures skipped the legality test above, so it is made here for them as
    // well.
    board->makemove(m);
    if (!board->positionLegal()) {
        board->takebackmove();
        return "ILLEGAL (CHECKED)";
    }
    if (board->inCheck()) {
        // The replies go to the list of ply 1, which leaves the ply-0 list for further calls. One
        // legal reply is enough to tell check from mate.
        board->gen(1, true);
        const MoveStack& replies = board->stacks[1];
        bool hasReply = false;
        for (int i = 0; i < replies.moveCount && !hasReply; ++i)
            hasReply = legalHere(board, replies.moves[i]);
        san += hasReply ? '+' : '#';
    }
    board->takebackmove();
    return san;
}
