// Rule questions: repetition, dead material, the state of the game.
#include "board/board.h"

bool Board::epCapturePossible(int ep) const {
    if (ep == 0) return false;
    // The pawns that could take: those of the side to move a pawn of the other
    // colour on ep would attack.
    return sideToMove == WHITE ? (wPawns & BBTables::blackPawnCaps[ep]) != 0
                               : (bPawns & BBTables::whitePawnCaps[ep]) != 0;
}

int Board::repititions() const {
    // Only entries recorded since the set-up belong to this game, and only
    // those of the current reversible run (same pawns) can match.
    const int t = recordCount();
    const int low = t - halfmoveClock;
    int count = 0;
    for (int i = t - 2; i >= low && i >= 0; i -= 2) {
        if (keyHistory[i] != z1) continue;
        // The keys leave out castling and en passant. Rights only ever shrink,
        // so equal rights mean none was lost since; the en-passant chance can
        // only differ at the run's first position, whose pawns are today's.
        const GameRecordEntry& e = gameRecord[i];
        if (e.castleRights != castleRights) continue;
        if (epCapturePossible(e.epSquare) != epCapturePossible(epSquare)) continue;
        ++count;
    }
    return count;
}

bool Board::materialRemis() const {
    // King and two knights can still be mated into, so the game goes on there.
    const int nW = nWhitePieces, nB = nBlackPieces;
    if (nB == 1) {
        if (nW == 1) return true;
        if (nW == 2) return whiteCount[BISHOP] + whiteCount[KNIGHT] == 1;
    }
    if (nW == 1 && nB == 2) return blackCount[BISHOP] + blackCount[KNIGHT] == 1;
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
