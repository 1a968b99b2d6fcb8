#pragma once
#include "board/board.h"

// The side to move's material (the board keeps White's minus Black's).
inline int moverMaterial(const Board& b) {
    return b.sideToMove == WHITE ? b.material : -b.material;
}
