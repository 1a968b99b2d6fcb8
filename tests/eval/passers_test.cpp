#include <gtest/gtest.h>

#include "eval_helpers.h"

namespace {

int passerScore(const std::string& fen) {
    const PTTe e = freshPawnEntry(fen, Eval::ENDGAME);
    return Eval::passer_eval(setUp(fen), &e, Eval::ENDGAME);
}

// Pairs that differ in one thing the term must see: the better one for White first.
TEST(PasserEvalTest, KingsAndPathDecide) {
    struct Case {
        const char* why;
        const char* better;
        const char* worse;
    } cases[] = {
        {"enemy king far from the stop square", "8/8/3P4/8/8/8/k7/4K3 w - - 0 1",
         "4k3/8/3P4/8/8/8/8/4K3 w - - 0 1"},
        {"own king near the stop square", "8/3K4/3P4/8/8/8/k7/8 w - - 0 1",
         "8/8/3P4/8/8/8/k7/4K3 w - - 0 1"},
        {"path free rather than blocked by a knight", "8/8/3P4/8/8/8/k7/4K2n w - - 0 1",
         "8/3n4/3P4/8/8/8/k7/4K3 w - - 0 1"},
        {"seventh rank above the fifth", "8/3P4/8/8/8/8/k7/4K3 w - - 0 1",
         "8/8/8/3P4/8/8/k7/4K3 w - - 0 1"},
        {"White's king in front of Black's passer", "8/8/8/8/8/3p4/8/2K1k3 w - - 0 1",
         "8/8/8/8/8/3p4/K7/4k3 w - - 0 1"},
    };
    for (const Case& c : cases) EXPECT_GT(passerScore(c.better), passerScore(c.worse)) << c.why;
}

TEST(PasserEvalTest, NothingWithoutPassedPawns) {
    EXPECT_EQ(passerScore("4k3/3p4/8/8/8/8/3P4/4K3 w - - 0 1"), 0);
    // A passer still on its first ranks weighs nothing yet.
    EXPECT_EQ(passerScore("4k3/8/8/8/8/8/3P4/4K3 w - - 0 1"), 0);
}

}  // namespace
