#pragma once
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "eval/eval.h"

// Sets the global board up from a FEN text; the test fails on a bad fixture.
inline Board* setUp(const std::string& fen) {
    std::string text = fen;
    EXPECT_TRUE(Board::board.load_fen(text)) << fen;
    return &Board::board;
}

// A freshly computed pawn entry of the position for the phase.
inline PTTe freshPawnEntry(const std::string& fen, int phase) {
    static const int* const tables[4] = {Eval::posval_pawn_op, Eval::posval_pawn_emid,
                                         Eval::posval_pawn_lmid, Eval::posval_pawn_end};
    Board* b = setUp(fen);
    PTTe* e = nullptr;
    Eval::pawn_eval(b, e, phase, tables[phase]);
    return *e;
}
