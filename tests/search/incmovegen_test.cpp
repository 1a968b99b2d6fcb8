#include "search/incmovegen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../movegen/board_test_util.h"

namespace {

using zt::board;

void setUp(const std::string& fen) {
    testing::internal::CaptureStdout();
    zt::setFen(fen);
    testing::internal::GetCapturedStdout();
    std::memset(board().historyTable, 0, sizeof board().historyTable);
    for (MoveStack& s : board().stacks) s.killer1 = s.killer2 = Move();
}

// The listed move of the full generator (from ply 0) with these squares.
Move listed(int from, int to, int prom = 0) {
    board().gen(0, true);
    return board().stacks[0].findMove(static_cast<unsigned char>(from),
                                      static_cast<unsigned char>(to),
                                      static_cast<unsigned char>(prom));
}

// Everything the generator hands out at ply 1, in order.
std::vector<Move> drain(Move hash, bool inCheck, Move k1 = Move(), Move k2 = Move()) {
    board().stacks[1].killer1 = k1;
    board().stacks[1].killer2 = k2;
    IncMoveGen g(&board(), 1, hash, inCheck);
    if (inCheck) {
        EXPECT_TRUE(g.next().isNull());  // the first call only generates
    }
    std::vector<Move> out;
    for (Move m = g.next(); !m.isNull(); m = g.next()) out.push_back(m);
    return out;
}

TEST(IncMoveGenTest, HashCaptureFirstAndNotAgain) {
    setUp("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    const Move exd5 = listed(E4, D5);
    const auto moves = drain(exd5, false);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0], exd5);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), exd5), 1);
}

TEST(IncMoveGenTest, EvenCaptureEarlyLosingCaptureLast) {
    setUp("4k3/8/3pp3/3np3/8/2N2N2/8/4K3 w - - 0 1");
    const Move even = listed(C3, D5), losing = listed(F3, E5);
    ASSERT_EQ(board().see(even), 0);
    ASSERT_LT(board().see(losing), 0);
    const auto moves = drain(Move(), false);
    EXPECT_EQ(moves.front(), even);
    EXPECT_EQ(moves.back(), losing);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), losing), 1);
}

TEST(IncMoveGenTest, KillersOnceEachAfterTheCaptures) {
    setUp("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    const Move capture = listed(E4, D5), k1 = listed(E1, D2), k2 = listed(E1, F2);
    // Killer 1 equal to the hash move, killer 2 equal to killer 1: each move once.
    auto moves = drain(k1, false, k1, k1);
    EXPECT_EQ(moves[0], k1);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), k1), 1);
    // Two distinct killers: right after the capture, then the rest.
    moves = drain(Move(), false, k1, k2);
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves[0], capture);
    EXPECT_EQ(moves[1], k1);
    EXPECT_EQ(moves[2], k2);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), k2), 1);
    // A capture stored as a killer comes once, from the capture stage.
    moves = drain(Move(), false, capture, k2);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), capture), 1);
}

TEST(IncMoveGenTest, SingleEvasion) {
    setUp("k7/8/8/8/8/8/4NPPP/r5K1 w - - 0 1");
    IncMoveGen g(&board(), 1, Move(), true);
    EXPECT_TRUE(g.next().isNull());
    EXPECT_EQ(board().stacks[1].moveCount, 1);
    EXPECT_EQ(g.next().toString(), "e2c1");
    EXPECT_TRUE(g.next().isNull());
}

TEST(IncMoveGenTest, WinningEvasionCaptureBeforeKillers) {
    setUp("4k3/8/8/8/4r3/2N5/8/4K3 w - - 0 1");
    board().genKingEvasions(0);
    const MoveStack& ev = board().stacks[0];
    Move kd1, kf1, take;
    for (int i = 0; i < ev.moveCount; ++i) {
        const std::string s = ev.moves[i].toString();
        if (s == "e1d1") kd1 = ev.moves[i];
        if (s == "e1f1") kf1 = ev.moves[i];
        if (s == "c3e4") take = ev.moves[i];
    }
    ASSERT_FALSE(kd1.isNull() || kf1.isNull() || take.isNull());
    const auto moves = drain(Move(), true, kd1, kf1);
    EXPECT_EQ(moves[0], take);
    EXPECT_EQ(moves[1], kd1);
    EXPECT_EQ(moves[2], kf1);
}

// On every reference position the stages together give the full generator's
// moves (the evasions in check), none lost, none twice, whatever the stored moves.
TEST(IncMoveGenTest, StagesGiveExactlyTheGeneratedMoves) {
    int positions = 0;
    for (const zt::PerftCase& c : zt::perftCases()) {
        setUp(c.fen);
        Board& b = board();
        const bool check = b.inCheck();
        if (check)
            b.genKingEvasions(0);
        else
            b.gen(0, true);
        const MoveStack& s0 = b.stacks[0];
        std::vector<Move> all(s0.moves, s0.moves + s0.moveCount);
        if (all.empty()) {  // mated: nothing to hand out
            EXPECT_TRUE(drain(Move(), check).empty()) << c.fen;
            continue;
        }
        const size_t n = all.size();
        // Stored moves: none, or taken from the list (a capture-stage one among them).
        const Move choices[3][3] = {{Move(), Move(), Move()},
                                    {all[n / 2], all[0], all[n - 1]},
                                    {all[n - 1], all[n / 3], all[n / 3]}};
        for (const auto& ch : choices) {
            std::vector<Move> got = drain(ch[0], check, ch[1], ch[2]);
            std::vector<Move> want = all;
            auto key = [](Move a, Move x) { return a.m < x.m; };
            std::sort(got.begin(), got.end(), key);
            std::sort(want.begin(), want.end(), key);
            EXPECT_EQ(got, want) << c.fen;
        }
        ++positions;
    }
    EXPECT_GT(positions, 80);
}

}  // namespace
