#include <gtest/gtest.h>

#include "eval_helpers.h"

namespace {

struct Case {
    const char* what;
    const char* fen;
    int score;
};

TEST(RookEvalTest, FilesSeventhRankAndMobility) {
    const Case cases[] = {
        // Open file +11, mobility 14, no table value on d4.
        {"open file", "k7/8/8/8/3R4/8/8/7K w - - 0 1", 11 + 14},
        // Only a black pawn on the file: +7; it stops the rook, mobility 11.
        {"half-open file", "k7/8/3p4/8/3R4/8/8/7K w - - 0 1", 7 + 11},
        // Own pawn on the file: no file bonus; a rook boxed in a corner loses 15.
        {"boxed in", "k7/8/8/8/8/8/P7/RN5K w - - 0 1", -15},
        // c7 first (15 + 11 + 12), then b7 the second on rank 7 (15 + 11 + 15 + 8).
        {"two on the seventh", "8/1RR5/8/8/7k/8/8/K7 w - - 0 1", 38 + 49},
        // A rook on rank 8 found after them also gets the 15 (11 + 15 + 13).
        {"third behind them", "R7/1RR5/8/8/7k/8/8/K7 w - - 0 1", 38 + 49 + 39},
        // Tropism 5 per step inside distance 4; mobility 14.
        {"tropism", "7k/8/6R1/8/8/8/8/K7 w - - 0 1", (4 - 2) * 5 + 11 + 14},
        {"black rook, mirrored", "k7/8/8/3r4/8/8/8/7K w - - 0 1", -(11 + 14)},
    };
    for (const Case& c : cases) {
        Board* b = setUp(c.fen);
        EXPECT_EQ(Eval::rook_eval(b, Eval::posval_rook_end, Eval::pawnEntry(b, Eval::ENDGAME)),
                  c.score)
            << c.what;
    }
}

TEST(BishopEvalTest, TrappedPairAndMobility) {
    const Case cases[] = {
        {"a7 with a black pawn on b6", "8/B7/1p6/8/8/8/8/K6k w - - 0 1", -103 + 1},
        {"a7 free", "8/B7/8/8/8/8/8/K6k w - - 0 1", 7},
        {"a7 with a white pawn on b6", "8/B7/1P6/8/8/8/8/K6k w - - 0 1", 1},
        {"h7 with a black pawn on g6", "8/7B/6p1/8/8/8/8/K6k w - - 0 1", -103 + 1},
        {"black on h2 with a white pawn on g3", "K6k/8/8/8/8/6P1/7b/8 w - - 0 1", 103 - 1},
        {"the pair", "8/8/8/8/8/8/8/KBB4k w - - 0 1", 7 + 7 + 6},
        {"two black bishops", "kbb5/8/8/8/8/8/8/7K w - - 0 1", -(7 + 7 + 6)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval::bishop_eval(setUp(c.fen), Eval::posval_bishop_lmid_end), c.score) << c.what;
}

TEST(KnightEvalTest, BlockadeOfAPassedPawn) {
    struct PhaseCase {
        const char* what;
        const char* fen;
        int phase, score;
    };
    const PhaseCase cases[] = {
        {"rank 2 pawn, endgame", "7k/8/8/8/8/8/4p3/K3N3 w - - 0 1", 3, 32 * 3 / 4},
        {"rank 2 pawn, early middlegame", "7k/8/8/8/8/8/4p3/K3N3 w - - 0 1", 1, 32 / 4 - 4},
        {"no blockade in the opening", "7k/8/8/8/8/8/4p3/K3N3 w - - 0 1", 0, 0 - 4},
        {"black knight before a white pawn", "k3n3/4P3/8/8/8/8/8/7K w - - 0 1", 3, -24},
        {"rank 3 pawn", "7k/8/8/8/8/4p3/4N3/K7 w - - 0 1", 3, 1 + 25 * 3 / 4},
        // The pawn in front is not passed: the d-pawn guards its path.
        {"pawn not passed", "7k/8/8/8/8/4p3/3PN3/K7 w - - 0 1", 3, 1},
        // e4 is not the most advanced black pawn of the file (e2 is).
        {"pawn behind another", "7k/8/8/8/4p3/4N3/4p3/K7 w - - 0 1", 3, 3},
        // Tropism 6 per step inside distance 4.
        {"tropism", "7k/8/5N2/8/8/8/8/K7 w - - 0 1", 3, 1 + (4 - 2) * 6},
    };
    for (const PhaseCase& c : cases) {
        const int* table = c.phase < 2 ? Eval::posval_knight_op_emid : Eval::posval_knight_lmid_end;
        Board* b = setUp(c.fen);
        PTTe e = freshPawnEntry(c.fen, c.phase);
        EXPECT_EQ(Eval::knight_eval(b, table, &e, c.phase), c.score) << c.what;
    }
}

TEST(QueenEvalTest, TropismAndSeventhRank) {
    const Case cases[] = {
        {"next to the king", "7k/6Q1/8/8/8/8/8/K7 b - - 0 1", 54},
        {"distance 2", "7k/8/5Q2/8/8/8/8/K7 b - - 0 1", 24},
        {"distance 3", "7k/8/8/4Q3/8/8/8/K7 b - - 0 1", 6},
        {"distance 4", "7k/8/8/8/3Q4/8/8/K7 b - - 0 1", 0},
        {"with a rook on the seventh", "3k4/Q6R/8/8/8/8/8/K7 w - - 0 1", 6 + 15},
        {"black queen and rook on the second", "k7/8/8/8/8/8/q6r/3K4 w - - 0 1", -(6 + 15)},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval::queen_eval(setUp(c.fen)), c.score) << c.what;
}

TEST(KingSafetyTest, ShieldCastlingAndOpenFiles) {
    // Black's king on e8 behind d7-e7-f7 with its castling rights costs nothing.
    const Case cases[] = {
        {"g1 behind f2 g2 h2", "4k3/3ppp2/8/8/8/8/5PPP/6K1 w Kkq - 0 1", 0},
        {"b1 behind a2 b2 c2", "4k3/3ppp2/8/8/8/8/PPP5/1K6 w Kkq - 0 1", 0},
        {"a1 behind a2 b2", "4k3/3ppp2/8/8/8/8/PP6/K7 w Kkq - 0 1", -18},
        {"pawns one rank up count half", "4k3/3ppp2/8/8/8/5PPP/8/6K1 w Kkq - 0 1", -35},
        {"no shield", "4k3/3ppp2/8/8/8/8/8/6K1 w Kkq - 0 1", -55},
        {"shield of 7", "4k3/3ppp2/8/8/8/7P/5PP1/6K1 w Kkq - 0 1", -4},
        {"e1 without rights", "4k3/3ppp2/8/8/8/8/3PPP2/4K3 w kq - 0 1", -26},
        {"e1 with a right left", "4k3/3ppp2/8/8/8/8/3PPP2/4K3 w Qkq - 0 1", 0},
        {"open king file", "r3k3/3ppp2/8/8/8/8/5P1P/6K1 w Kkq - 0 1", -38 - 35},
        {"half-open king file", "r3k3/3ppp2/6p1/8/8/8/5P1P/6K1 w Kkq - 0 1", -27 - 35},
        {"black king without rights", "4k3/3ppp2/8/8/8/8/3PPP2/4K3 w KQ - 0 1", 26},
        {"white king on rank 7", "4k3/3ppp1K/8/8/8/8/8/8 w kq - 0 1", 0},
        {"black king on rank 2", "8/8/8/8/8/8/3PPPk1/4K3 w - - 0 1", 0},
    };
    for (const Case& c : cases) {
        Board* b = setUp(c.fen);
        EXPECT_EQ(Eval::king_safety_score(b, Eval::pawnEntry(b, Eval::EARLY_MID)), c.score)
            << c.what;
    }
}

TEST(KingEvalTest, TableOfEachKing) {
    Board* b = setUp("8/8/8/3k4/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(Eval::king_eval(b, Eval::posval_king_end), 0 - 36);
    EXPECT_EQ(Eval::king_eval(b, Eval::posval_king_op), 10 - (-99));
}

}  // namespace
