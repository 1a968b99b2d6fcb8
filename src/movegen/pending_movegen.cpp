#include "board/board.h"

// Placeholders until the move machinery lands.
int Board::gen(int ply, bool all) {
    if (all) stacks[ply].moveCount = 0;
    return 1;
}
void Board::getGameStatus(int, bool& inCheck, bool& mate, bool& remis, RemisEnum&) {
    inCheck = mate = remis = false;
}
