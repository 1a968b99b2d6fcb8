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
    useBook = book.setBookFile(path);
    if (useBook)
        report << "Using opening book " << path << "." << std::endl;
    else
        report << "Error" << std::endl << "Could not load opening book " << path << std::endl;
    return useBook;
}

Move Controller::randomBookMove(bool weighted) {
    // A fresh list: only moves of this very position may come out.
    board->gen(0, true);
    const MoveStack& st = board->stacks[0];
    const int n = st.moveCount;
    Move moves[MAX_MOVES], candidates[MAX_MOVES];
    int weights[MAX_MOVES];
    for (int i = 0; i < n; ++i) moves[i] = st.moves[i];
    int found = 0;
    long sum = 0;
    for (int i = 0; i < n; ++i) {
        const int mover = board->sideToMove;
        board->makemove(moves[i]);
        if (!board->kingAttacked(mover)) {
            BookRecord rec = BookRecord::of(board->z1, board->z2, board->sideToMove == BLACK);
            if (book.findPosition(rec)) {
                candidates[found] = moves[i];
                weights[found++] = rec.count;
                sum += rec.count;
            }
        }
        board->takebackmove();
    }
    if (found == 0) return Move();
    const int r = std::rand();
    if (!weighted) return candidates[r % found];
    // A book not written by Zelk may hold only zero counts: nothing to weigh.
    if (sum <= 0) return Move();
    long left = r % sum;
    for (int i = 0; i < found; ++i) {
        if (weights[i] > left) return candidates[i];
        left -= weights[i];
    }
    return Move();
}

void Controller::CmdLoadBook::execute(std::string& arg) {
    if (arg == "off") {
        owner->useBook = false;
        return;
    }
    owner->loadBook(arg, out);
}
