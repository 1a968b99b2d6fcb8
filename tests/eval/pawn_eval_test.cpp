#include <gtest/gtest.h>

#include "eval_helpers.h"

namespace {

constexpr unsigned kNoWhite = 0x00FF0000u, kNoBlack = 0xFF000000u;

TEST(PawnEvalTest, InitialPositionIsNeutral) {
    // Seven duos each side cancel; no file lacks a pawn of either colour.
    PTTe e = freshPawnEntry("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0);
    EXPECT_EQ(e.pawnScore, 0);
    EXPECT_EQ(e.fileFlags, 0u);
    EXPECT_EQ(e.wPassedFiles, 0);
    EXPECT_EQ(e.bPassedFiles, 0);
    // One side's seven duos alone: 7 + 8 passers on rank 2 worth 8 * 3 / 4 each.
    EXPECT_EQ(freshPawnEntry("7k/8/8/8/8/8/PPPPPPPP/K7 w - - 0 1", 3).pawnScore, 55);
}

TEST(PawnEvalTest, LonePassedPawnOnE7InEachPhase) {
    // Passed 130 * phase / 4, isolated -9, structure scaled 56/64 and 60/64 in
    // the first two phases, plus the phase's table value for e7.
    const int expected[4] = {-7, 21, 10 + 56, 11 + 88};
    for (int p = 0; p < 4; ++p) {
        PTTe e = freshPawnEntry("4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", p);
        EXPECT_EQ(e.pawnScore, expected[p]) << "phase " << p;
        EXPECT_EQ(e.fileFlags, unsigned(p) | kNoBlack | (kNoWhite & ~bit_lookup_hopwh[4]));
        EXPECT_EQ(e.wPassedFiles, 1 << 4);
        EXPECT_EQ(e.bPassedFiles, 0);
    }
}

TEST(PawnEvalTest, StructureTermsInTheEndgame) {
    struct Case {
        const char* what;
        const char* fen;
        int score;
    };
    const Case cases[] = {
        // pst 7 + 4; doubled -6, doubled isolated -25 once; black c7 isolated +9.
        {"doubled isolated", "4k3/2p5/8/2P5/2P5/8/8/4K3 w - - 0 1", 11 - 6 - 25 + 9},
        // pst 15; doubled -6, duos c4-d4 +1 and c7-d7 -1, no isolated pawn.
        {"doubled", "4k3/2pp4/8/2P5/2PP4/8/8/4K3 w - - 0 1", 15 - 6 + 1 - 1},
        // d3 is behind its only neighbour c4: -3; black d5 isolated +9; pst 6 - 4.
        {"backward", "4k3/8/8/3p4/2P5/3P4/8/4K3 w - - 0 1", 2 - 3 + 9},
        // Both passers on rank 5: 45 each, duo +1, connected 20 * 3.
        {"connected passers", "4k3/8/8/3PP3/8/8/8/4K3 w - - 0 1", 14 + 90 + 1 + 60},
        // One row apart still counts: d6 100 * 3 / 4, e5 45.
        {"connected a row apart", "4k3/8/3P4/4P3/8/8/8/4K3 w - - 0 1", 9 + 7 + 75 + 45 + 60},
        // d4 is not beyond rank 5: no connection bonus.
        {"passers not far enough", "4k3/8/8/4P3/3P4/8/8/4K3 w - - 0 1", 11 + 22 + 45},
        // a4 passed (22), isolated (-9); g2-h2 duo +1, g7-h7 duo -1; the a-pawn
        // stands 6 files off the black pawns: (3 - 1) * 15.
        {"outside passer", "4k3/6pp/8/8/P7/8/6PP/4K3 w - - 0 1", 4 + 22 - 9 + 1 - 1 + 30},
    };
    for (const Case& c : cases) EXPECT_EQ(freshPawnEntry(c.fen, 3).pawnScore, c.score) << c.what;
}

TEST(PawnEvalTest, OutsidePasserNeedsLateMiddlegame) {
    const char* fen = "4k3/6pp/8/8/P7/8/6PP/4K3 w - - 0 1";
    // Late middlegame: pst 3, passed 15, isolated -9, outside (2 - 1) * 15.
    EXPECT_EQ(freshPawnEntry(fen, 2).pawnScore, 3 + 15 - 9 + 15);
    // Early middlegame: no outside term; passed 30 / 4, isolated -9, the duos cancel.
    EXPECT_EQ(freshPawnEntry(fen, 1).pawnScore, 5 + (7 - 9 + 1 - 1) * 60 / 64);
}

TEST(PawnEvalTest, EntryIsStoredInThePawnTable) {
    Board* b = setUp("4k3/4P3/8/8/8/8/8/4K3 w - - 0 1");
    PTTe* e = nullptr;
    Eval::pawn_eval(b, e, 3, Eval::posval_pawn_end);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->pawnKey, b->zp2);
    EXPECT_EQ(e, &b->pawnHashTable->entries[b->zp1 & b->pawnHashTable->indexMask]);
}

TEST(PawnEvalTest, AnotherPhaseReplacesTheEntry) {
    Board* b = setUp("4k3/4P3/8/8/8/8/8/4K3 w - - 0 1");
    PTTe* end = Eval::pawnEntry(b, Eval::ENDGAME);
    EXPECT_EQ(end->pawnScore, 99);
    EXPECT_EQ(Eval::pawnEntry(b, Eval::ENDGAME), end);  // found again
    PTTe* early = Eval::pawnEntry(b, Eval::EARLY_MID);
    EXPECT_EQ(early, end);  // the same slot, overwritten
    EXPECT_EQ(early->fileFlags & 3, unsigned(Eval::EARLY_MID));
    EXPECT_EQ(early->pawnScore, 21);
}

TEST(PawnRaceTest, RuleOfTheSquare) {
    struct Case {
        const char* what;
        const char* fen;
        int score;
    };
    const Case cases[] = {
        {"one ply to queen", "8/P7/8/8/8/8/8/K6k w - - 0 1", 745},
        {"two plies with the king to move", "8/P7/8/8/8/8/8/K6k b - - 0 1", 740},
        {"black pawn, mirrored", "k6K/8/8/8/8/8/p7/8 b - - 0 1", -745},
        {"king inside the square", "8/8/8/2k5/P7/8/8/K7 w - - 0 1", 0},
        {"king just outside the square", "8/8/8/8/P7/8/3k4/K7 w - - 0 1", 750 - 5 * 7},
        {"path blocked", "n7/P7/8/8/8/8/8/K6k w - - 0 1", 0},
        {"pieces on both sides", "8/P7/8/8/8/8/n7/KN5k w - - 0 1", 0},
        // Both run: White needs 1 ply; Black 4 from h3 (clear) but 2 from h2 (too close).
        {"both run, white clearly first", "7k/P7/8/8/8/7p/8/K7 w - - 0 1", 745},
        {"both run, too close to call", "7k/P7/8/8/8/8/7p/K7 w - - 0 1", 0},
    };
    for (const Case& c : cases) {
        Board* b = setUp(c.fen);
        PTTe e = freshPawnEntry(c.fen, 3);
        EXPECT_EQ(Eval::uncatchable_pawn_eval(b, &e), c.score) << c.what;
    }
}

}  // namespace
