#pragma once
#include <cstdint>
#include <cstring>

#include "board/board.h"

// What the evaluation reads of a board, so that the evaluation benchmark and
// the tuner switch positions without a set-up (which would also empty the
// pawn table). The moves, the piece-on-square array and the game record are
// not kept: the evaluation does not read them.
class EvalSnapshot {
  public:
    // The board's square sets, in the order of `sets`.
    static constexpr U64 Board::*SETS[21] = {
        &Board::wPieces,     &Board::bPieces,  &Board::wPiec90C,  &Board::bPiec90C,
        &Board::wPiec45C,    &Board::bPiec45C, &Board::wPiec45AC, &Board::bPiec45AC,
        &Board::wPawns,      &Board::bPawns,   &Board::wRooks,    &Board::bRooks,
        &Board::wQueens,     &Board::bQueens,  &Board::wBishops,  &Board::bBishops,
        &Board::wKnights,    &Board::bKnights, &Board::wKing,     &Board::bKing,
        &Board::emptySquares};

    ColorEnum side;
    int wk, bk, castle;
    bool wCastled, bCastled;
    uint32_t zp1, zp2;
    U64 sets[21];
    int wCount[7], bCount[7];
    int nW, nB, material, wSet, bSet;

    static EvalSnapshot take(const Board& b) {
        EvalSnapshot s;
        s.side = b.sideToMove, s.wk = b.whiteKingSq, s.bk = b.blackKingSq;
        s.castle = b.castleRights, s.wCastled = b.whiteCastled, s.bCastled = b.blackCastled;
        s.zp1 = b.zp1, s.zp2 = b.zp2;
        for (int i = 0; i < 21; ++i) s.sets[i] = b.*SETS[i];
        std::memcpy(s.wCount, b.whiteCount, sizeof s.wCount);
        std::memcpy(s.bCount, b.blackCount, sizeof s.bCount);
        s.nW = b.nWhitePieces, s.nB = b.nBlackPieces, s.material = b.material;
        s.wSet = b.whitePieceSet, s.bSet = b.blackPieceSet;
        return s;
    }

    void put(Board& b) const {
        b.sideToMove = side, b.whiteKingSq = wk, b.blackKingSq = bk, b.castleRights = castle;
        b.whiteCastled = wCastled, b.blackCastled = bCastled, b.zp1 = zp1, b.zp2 = zp2;
        for (int i = 0; i < 21; ++i) b.*SETS[i] = sets[i];
        std::memcpy(b.whiteCount, wCount, sizeof wCount);
        std::memcpy(b.blackCount, bCount, sizeof bCount);
        b.nWhitePieces = nW, b.nBlackPieces = nB, b.material = material;
        b.whitePieceSet = wSet, b.blackPieceSet = bSet;
    }
};
