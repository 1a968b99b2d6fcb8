/*
 * Checks the evaluation term by term against a stored table, one position per row. Each row is
 * loaded into the global board, its phase picks the piece-square tables, and the terms are then
 * computed singly, with the pawn entry fetched first because later terms read from it. The results
 * are turned into text and compared column by column, so a mismatch names the term at fault. A
 * scope guard holds the classic feature set for the whole test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "core/options.h"
#include "eval/eval.h"

// Every term and the score of 247 reference positions, as an independent
// model of the same rules computes them.
namespace {

// The reference rows and margins are the classic evaluation's: its features off
// for the test, back on after it.
struct ClassicEval {
    ClassicEval() { Features::setClassic(true); }
    ~ClassicEval() { Features::setClassic(false); }
};

struct PhaseTables {
    const int *knight, *bishop, *rook, *king;
};
// Indexed by the phase number, so the order of the rows must follow it. Knights and bishops share
// a table between phases 0 and 1 and between 2 and 3, while rooks and kings have one for each
// phase.
const PhaseTables kTables[4] = {
    {Eval::posval_knight_op_emid, Eval::posval_bishop_op_emid, Eval::posval_rook_op,
     Eval::posval_king_op},
    {Eval::posval_knight_op_emid, Eval::posval_bishop_op_emid, Eval::posval_rook_emid,
     Eval::posval_king_emid},
    {Eval::posval_knight_lmid_end, Eval::posval_bishop_lmid_end, Eval::posval_rook_lmid,
     Eval::posval_king_lmid},
    {Eval::posval_knight_lmid_end, Eval::posval_bishop_lmid_end, Eval::posval_rook_end,
     Eval::posval_king_end},
};

// A tab at the very end yields no extra field, so a row whose last cell is empty comes out one
// short and fails the size check.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string x;
    while (std::getline(ss, x, '\t')) f.push_back(x);
    return f;
}

TEST(EvalReferenceTest, EveryTermAndScoreOfEveryRow) {
    ClassicEval classic;
    std::ifstream in(std::string(ZELK_TEST_DATA) + "/eval.tsv");
    ASSERT_TRUE(in) << "eval.tsv missing";
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> names = split(line);
    ASSERT_EQ(names.size(), 15u);
    int rows = 0;
    Board& b = Board::board;
    const int lazyBefore = Eval::evalObject.lazyExits;
    while (std::getline(in, line)) {
        std::vector<std::string> f = split(line);
        ASSERT_EQ(f.size(), 15u) << line;
        std::string fen = f[0];
        ASSERT_TRUE(b.load_fen(fen)) << f[0];
        ++rows;
        const int p = Eval::phase(&b);
        ASSERT_EQ(std::to_string(p), f[2]) << f[0];
        const PhaseTables& t = kTables[p];
        const bool end = p == Eval::ENDGAME;
        PTTe* e = Eval::pawnEntry(&b, p);
        int unc = end ? Eval::uncatchable_pawn_eval(&b, e) : 0;
        int imb = end ? Eval::rookAgainstMinor(&b) : Eval::imbalance(&b);
        int bishop = Eval::bishop_eval(&b, t.bishop);
        // The partial sum, without knights, rooks and kings, that queenAdjust takes as its input
        // in the endgame.
        int v = b.material + imb + e->pawnScore + unc + bishop;

        // Terms that do not apply in the row's phase keep the dash, which the table must hold in
        // the same columns.
        std::vector<std::string> got(15, "-");
        got[1] = std::to_string(Eval::evalObject.eval(&b, -100000, 100000));
        got[2] = f[2];
        got[3] = std::to_string(b.material);
        got[4] = std::to_string(imb);
        got[5] = std::to_string(bishop);
        got[6] = std::to_string(e->pawnScore);
        got[7] = std::to_string(Eval::knight_eval(&b, t.knight, e, p));
        got[8] = std::to_string(Eval::rook_eval(&b, t.rook, e));
        got[9] = std::to_string(Eval::king_eval(&b, t.king));
        if (end) {
            got[12] = std::to_string(unc);
            got[13] = std::to_string(Eval::queenAdjust(&b, v));
            got[14] = Eval::drawish(&b) ? "true" : "false";
        } else {
            got[10] = std::to_string(Eval::king_safety_score(&b, e));
            got[11] = std::to_string(Eval::queen_eval(&b));
        }
        for (size_t i = 1; i < f.size(); ++i) EXPECT_EQ(got[i], f[i]) << names[i] << ": " << f[0];
    }
    EXPECT_EQ(rows, 247);
    // The full window never takes the lazy exit.
    EXPECT_EQ(Eval::evalObject.lazyExits, lazyBefore);
}

}  // namespace
