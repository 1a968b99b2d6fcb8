#include <string>

#include "board/board.h"
#include "controller/controller.h"
#include "search/search.h"

void Controller::CmdPonder::execute(std::string&) {
    // A finished game has no reply to wait for.
    if (owner->status & GAMOV) return;
    Board* b = owner->board;
    b->ensureRecordRoom();
    int depth = 0;
    long solved = 0;
    // Thinks on the opponent's time until input arrives (the ten-hour budget
    // is only a bound); the position is left as it was.
    owner->search->go(36000000, depth, true, 500, nullptr, solved, false);
    b->gen(0, true);
}
