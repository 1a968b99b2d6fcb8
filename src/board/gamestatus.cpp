// Rule questions: repetition, dead material, the state of the game.
#include "board/board.h"

int Board::repititions() const {
    // Only entries recorded since the set-up belong to this game.
    const int t = recordCount();
    const int low = t - halfmoveClock;
    int count = 0;
    for (int i = t - 2; i >= low && i >= 0; i -= 2)
        if (keyHistory[i] == z1) ++count;
    return count;
}

bool Board::materialRemis() const {
    const int nW = nWhitePieces, nB = nBlackPieces;
    if (nB == 1) {
        if (nW == 1) return true;
        if (nW == 2) return whiteCount[BISHOP] + whiteCount[KNIGHT] == 1;
        if (nW == 3) return whiteCount[KNIGHT] == 2;
    }
    if (nW == 1) {
        if (nB == 2) return blackCount[BISHOP] + blackCount[KNIGHT] == 1;
        if (nB == 3) return blackCount[KNIGHT] == 2;
    }
    return false;
}

void Board::getGameStatus(int ply, bool& inCheckOut, bool& mate, bool& remis, RemisEnum& kind) {
    remis = mate = false;
    inCheckOut = inCheck();
    const int mover = sideToMove;
    const MoveStack& list = stacks[ply];
    bool anyLegal = false;
    for (int i = 0; i < list.moveCount && !anyLegal; ++i) {
        makemove(list.moves[i]);
        anyLegal = !kingAttacked(mover);
        takebackmove();
    }
    if (!anyLegal) {
        if (inCheckOut) {
            mate = true;
        } else {
            remis = true;
            kind = STALEMATE;
        }
        return;
    }
    if (halfmoveClock >= 100) {
        remis = true;
        kind = FIFTY_MOVES;
    } else if (repititions() >= 2) {
        remis = true;
        kind = REPETITION;
    } else if (materialRemis()) {
        remis = true;
        kind = MATERIAL;
    }
}
