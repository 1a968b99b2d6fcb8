// Every position of perft.epd at every listed depth (about 420 million nodes):
// a program of its own, run by tests/cli/slow_perft_full.sh.
#include "board_test_util.h"
#include "movegen/perft.h"

namespace {

TEST(PerftFull, EveryDepth) {
    for (const zt::PerftCase& c : zt::perftCases()) {
        zt::setFen(c.fen);
        for (size_t d = 1; d <= c.counts.size(); ++d) {
            Perft s(&zt::board());
            s.perft(static_cast<int>(d), 0);
            EXPECT_EQ(s.nodes, c.counts[d - 1]) << c.fen << " depth " << d;
        }
    }
}

}  // namespace
