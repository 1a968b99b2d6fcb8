/*
 * Loads an opening book and picks moves from it. bookWeightOf hides the two formats: a Polyglot
 * book is asked once per position through bookEntries, a Zelk book once per move by looking up the
 * position that the move leads to. randomBookMove combines both, so the entries it passes on must
 * belong to the position on the board.
 */
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "controller/controller.h"
#include "core/options.h"
#include "core/teestream.h"

bool Controller::loadBook(const std::string& name, std::ostream& report) {
    const std::string path = GlobalGameOptions::getHandle()->bookDirectory + name;
    // The result goes straight into useBook, so a failed load also turns off a book that was in
    // use before.
    useBook = book.setBookFile(path);
    if (useBook) {
        report << "Using opening book " << path << "." << std::endl;
    } else {
        report << "Error" << std::endl << "Could not load opening book " << path << std::endl;
        if (book.refused())
            report << path << " is neither a Zelk book nor a Polyglot book: the book is off"
                   << std::endl;
    }
    return useBook;
}

// Returns -1 for a move that is not in the book; 0 is a real weight. The entries matter for
// Polyglot books alone.
int Controller::bookWeightOf(Move m, const PolyglotEntry* entries, int n) {
    if (book.format() == Book::POLYGLOT) {
        const uint16_t code = Book::polyglotMove(m);
        for (int i = 0; i < n; ++i)
            if (entries[i].move == code) return entries[i].weight;
        return -1;
    }
    // The record is built after the move, with the opponent to move, and the move is taken back
    // before returning.
    board->makemove(m);
    BookRecord rec = BookRecord::of(board->z1, board->z2, board->sideToMove == BLACK);
    const bool found = book.findPosition(rec);
    board->takebackmove();
    return found ? rec.count : -1;
}

int Controller::bookEntries(PolyglotEntry* entries) {
    if (book.format() != Book::POLYGLOT) return 0;
    return book.polyglotEntries(Book::polyglotKey(*board), entries, MAX_MOVES);
}

Move Controller::randomBookMove(bool weighted) {
    // A fresh list: only moves of this very position may come out.
    board->gen(0, true);
    const MoveStack& st = board->stacks[0];
    const int n = st.moveCount;
    Move moves[MAX_MOVES], candidates[MAX_MOVES];
    int weights[MAX_MOVES];
    PolyglotEntry entries[MAX_MOVES];
    const int entryCount = bookEntries(entries);
    for (int i = 0; i < n; ++i) moves[i] = st.moves[i];
    int found = 0;
    long sum = 0;
    for (int i = 0; i < n; ++i) {
        const int mover = board->sideToMove;
        board->makemove(moves[i]);
        // The side is saved before makemove, since the test concerns the king of the side that
        // moved.
        const bool legal = !board->kingAttacked(mover);
        board->takebackmove();
        if (!legal) continue;
        const int w = bookWeightOf(moves[i], entries, entryCount);
        if (w >= 0) {
            candidates[found] = moves[i];
            weights[found++] = w;
            sum += w;
        }
    }
    if (found == 0) return Move();
    const int r = std::rand();
    if (!weighted) return candidates[r % found];
    // Zero weights only (a Zelk-format book not written by Zelk, or a
    // Polyglot position whose moves are all switched off): nothing to weigh.
    if (sum <= 0) return Move();
    // With weights 3, 0, 5 and left = 4, the first leaves 1, the second is passed over, and the
    // third is chosen. A zero weight is never chosen, as left stays at 0 or above.
    long left = r % sum;
    for (int i = 0; i < found; ++i) {
        if (weights[i] > left) return candidates[i];
        left -= weights[i];
    }
    return Move();
}

void Controller::CmdLoadBook::execute(std::string& arg) {
    // Clears the flag alone; the book object is not touched.
    if (arg == "off") {
        owner->useBook = false;
        return;
    }
    owner->loadBook(arg, out);
}
