/*
 * Runs Perft on the one shared board and compares its node totals with the counts listed for each
 * reference position. perftOf starts a fresh counter at whatever position is set, so one setFen
 * serves all depths of a case. The later tests use the printed report of run and check that
 * counting leaves no trace on the board.
 */
#include "movegen/perft.h"

#include <string>

#include "board_test_util.h"

namespace {

using zt::board;

int64_t perftOf(int depth) {
    Perft s(&board());
    s.perft(depth, 0);
    return s.nodes;
}

class PerftEpd : public testing::TestWithParam<int> {};

// Each reference position up to the deepest count within the node budget.
TEST_P(PerftEpd, CountsWithinBudget) {
    // Static, so the reference file is read once and shared by the parameterised instances.
    static const std::vector<zt::PerftCase> cases = zt::perftCases();
    ASSERT_LT(GetParam(), static_cast<int>(cases.size()));
    const zt::PerftCase& c = cases[GetParam()];
    zt::setFen(c.fen);
    for (size_t d = 1; d <= c.counts.size() && c.counts[d - 1] <= zt::kNodeBudget; ++d)
        EXPECT_EQ(perftOf(static_cast<int>(d)), c.counts[d - 1]) << c.fen << " depth " << d;
}
// Indexes 0 to 92. The end must follow the number of positions: with more in the file the later
// ones would go unrun, with fewer the ASSERT_LT above fails.
INSTANTIATE_TEST_SUITE_P(Positions, PerftEpd, testing::Range(0, 93));

TEST(PerftTest, ReferenceFileIsComplete) {
    const auto cases = zt::perftCases();
    EXPECT_EQ(cases.size(), 93u);
    for (const auto& c : cases) EXPECT_GE(c.counts.size(), 4u) << c.fen;
}

TEST(PerftTest, LeavesBoardRecordAndMoveListAsTheyWere) {
    Board& b = board();
    b.initialize();
    b.gen(0, true);
    b.makemove(b.stacks[0].moves[0]);  // a record entry to keep
    b.gen(0, true);
    const zt::Snapshot before = zt::Snapshot::of(b);
    const std::string moves = zt::moveText(b.stacks[0]);
    const GameRecordEntry last = b.gameRecord[b.recordCount() - 1];
    Perft s(&b);
    testing::internal::CaptureStdout();
    s.run(3);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_EQ(zt::Snapshot::of(b).diff(before), "");
    EXPECT_EQ(zt::moveText(b.stacks[0]), moves);
    EXPECT_EQ(b.gameRecord[b.recordCount() - 1].move, last.move);
    const int64_t expected = perftOf(3);
    EXPECT_EQ(s.nodes, expected);
    const std::string head =
        "PERFT ... DEPTH = 3\n\nNODES       = " + std::to_string(expected) + "\nTIME USED   = ";
    // rfind with start 0 can only match at the very beginning, so this is a prefix test; the time
    // that follows varies.
    EXPECT_EQ(report.rfind(head, 0), 0u) << report;
    EXPECT_NE(report.find("\nNODES/SEC   = "), std::string::npos) << report;
}

TEST(PerftTest, DepthsOutsideTheRangeAreClamped) {
    Board& b = board();
    b.initialize();
    Perft s(&b);
    testing::internal::CaptureStdout();
    s.run(-4);
    const std::string report = testing::internal::GetCapturedStdout();
    // -4 becomes depth 0, where the root itself is the single node.
    EXPECT_EQ(s.nodes, 1);
    EXPECT_NE(report.find("DEPTH = 0\n"), std::string::npos) << report;
}

}  // namespace
