// Legality and check decided before a move is made must agree with making
// it and looking: over every node two plies below each reference position.
#include <string>

#include "board_test_util.h"

namespace {

using zt::board;

struct Tally {
    int moves = 0, illegal = 0, checks = 0;
};

void walk(int depth, int ply, Tally& t, const std::string& fen) {
    Board& b = board();
    const bool inCheck = b.inCheck();
    if (inCheck)
        b.genKingEvasions(ply);
    else
        b.gen(ply, true);
    const U64 pinned = inCheck ? 0 : b.pinnedPieces();
    const MoveStack& list = b.stacks[ply];
    for (int i = 0; i < list.moveCount; ++i) {
        const Move m = list.moves[i];
        const bool legalBefore = inCheck || b.legalOutOfCheck(m, pinned);
        const bool checkBefore = legalBefore && b.givesCheck(m);
        b.makemove(m);
        const bool legal = inCheck || b.positionLegal();
        const bool check = legal && b.inCheck();
        ++t.moves;
        t.illegal += !legal;
        t.checks += check;
        EXPECT_EQ(legalBefore, legal) << fen << " ply " << ply << " move " << m.toString();
        EXPECT_EQ(checkBefore, check) << fen << " ply " << ply << " move " << m.toString();
        if (legal && depth > 1) walk(depth - 1, ply + 1, t, fen);
        b.takebackmove();
    }
}

TEST(BeforeMoveTest, AgreesWithMakingTheMove) {
    Tally t;
    for (const zt::PerftCase& c : zt::perftCases()) {
        zt::setFen(c.fen);
        walk(c.counts.size() >= 3 && c.counts[2] < 20000 ? 3 : 2, 0, t, c.fen);
        if (HasFailure()) return;
    }
    // The walk met every kind it decides (illegal moves, checks) many times.
    EXPECT_GT(t.illegal, 1000);
    EXPECT_GT(t.checks, 10000);
}

}  // namespace
