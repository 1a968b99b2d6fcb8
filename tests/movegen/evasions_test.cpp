#include <functional>
#include <set>
#include <string>

#include "board_test_util.h"

namespace {

using zt::board;
using zt::setFen;

std::string evasions() {
    board().genKingEvasions(0);
    return zt::moveText(board().stacks[0]);
}

TEST(EvasionsTest, ListOrderAndContent) {
    struct Case {
        const char* fen;
        const char* moves;
    };
    const Case cases[] = {
        // Bishop check b4-e1: king moves from h1 on, then the target squares from
        // the checker toward the king, each with its defenders from h1 on.
        {"4k3/8/8/3Q4/1b6/8/N1P5/R3K3 w - - 0 1", "e1f1 e1d1 e1f2 e1e2 a2b4 c2c3 a2c3 d5d2"},
        // The mirror for black: every scan runs the other way.
        {"r3k3/n1p5/8/1B6/3q4/8/8/4K3 b - - 0 1", "e8d8 e8f8 e8e7 e8f7 a7b5 a7c6 c7c6 d4d7"},
        // Rook on the open e-file: e5 is attacked, e3 lies behind the king on its line.
        {"4r2k/8/8/8/4K3/8/8/8 w - - 0 1", "e4f3 e4d3 e4f4 e4d4 e4f5 e4d5"},
        // Knight check: captures only, no interposition; h2 is attacked, h1 free.
        {"7k/8/8/8/8/5n2/4B1P1/6K1 w - - 0 1", "g1h1 g1f1 g1f2 g2f3 e2f3"},
        // Double check by knight and bishop: king moves only.
        {"4k3/8/8/8/1b6/3n4/8/R3K2R w KQ - 0 1", "e1f1 e1d1 e1e2"},
        // A rook pinned by the a1 rook may not take the checking knight.
        {"7k/8/8/8/8/3n4/8/r2RK3 w - - 0 1", "e1f1 e1e2 e1d2"},
        {"7k/8/8/8/8/3n4/8/3RK3 w - - 0 1", "e1f1 e1e2 e1d2 d1d3"},
        // A rook check on the queen's rank: squares beside the king on it are out.
        {"7k/8/8/8/8/8/3P4/q3K3 w - - 0 1", "e1f2 e1e2"},
        // Interposition by a double step, and by promotions (captures first).
        {"7k/8/8/8/r6K/8/2P5/8 w - - 0 1", "h4h3 h4g3 h4h5 h4g5 c2c4"},
        {"r6K/1P6/8/8/8/8/8/k7 w - - 0 1",
         "h8h7 h8g7 b7a8q b7a8r b7a8n b7a8b b7b8q b7b8r b7b8n b7b8b"},
    };
    for (const Case& c : cases) {
        setFen(c.fen);
        EXPECT_EQ(evasions(), c.moves) << c.fen;
        EXPECT_EQ(zt::sortedWords(board().stacks[0]), zt::legalWords(board(), 1)) << c.fen;
    }
}

// The evasions are exactly the legal moves: checked in every position in
// check within three plies of each reference position.
TEST(EvasionsTest, EqualTheLegalMovesEverywhereInCheck) {
    Board& b = board();
    int checked = 0;
    std::function<void(int, int)> walk = [&](int depth, int ply) {
        if (b.inCheck()) {
            ++checked;
            const auto legal = zt::legalWords(b, ply);
            b.genKingEvasions(ply);
            const auto ev = zt::sortedWords(b.stacks[ply]);
            EXPECT_EQ(std::set<uint32_t>(ev.begin(), ev.end()).size(), ev.size()) << "duplicates";
            if (ev != legal) {
                ADD_FAILURE() << "evasions differ after " << ply
                              << " plies: " << zt::moveText(b.stacks[ply]);
                return;
            }
        }
        if (depth == 0) return;
        b.gen(ply, true);
        for (int i = 0; i < b.stacks[ply].moveCount; ++i) {
            b.makemove(b.stacks[ply].moves[i]);
            if (b.positionLegal()) walk(depth - 1, ply + 1);
            b.takebackmove();
        }
    };
    for (const zt::PerftCase& c : zt::perftCases()) {
        setFen(c.fen);
        SCOPED_TRACE(c.fen);
        walk(c.counts.size() >= 4 && c.counts[2] > 20000 ? 2 : 3, 1);
    }
    EXPECT_GT(checked, 1000);
}

// En passant removes the captured pawn too: when that pawn shielded the
// king from a slider the capture is no evasion.
TEST(EvasionsTest, EnPassantThatUncoversTheKingIsLeftOut) {
    struct Case {
        const char* fen;
        const char* moves;
    };
    const Case cases[] = {
        // d7-d5 checks the king on e4; both captures on d6 would open b7-e4.
        {"8/1b6/8/2PpP3/4K3/8/8/7k w - d6 0 1", "e4f3 e4e3 e4d3 e4f4 e4d4 e4f5"},
        // Without the bishop both captures stand (lowest pawn first), and so does Kxd5.
        {"8/8/8/2PpP3/4K3/8/8/7k w - d6 0 1", "e4f3 e4e3 e4d3 e4f4 e4d4 e4f5 e4d5 c5d6 e5d6"},
        // Bishop f8 checks c5 through d6: exd6 would interpose but clears the fifth rank
        // for the rook h5 (the pawn e5 alone is not pinned: d5 stands beside it).
        {"5b2/8/8/2KpP2r/8/8/8/7k w - d6 0 1", "c5d4 c5d5 c5b5 c5c6 c5b6"},
        {"5b2/8/8/2KpP3/8/8/8/7k w - d6 0 1", "c5d4 c5d5 c5b5 c5c6 c5b6 e5d6"},
        // Black: d2-d4 checks the king on e5 and shields it from the bishop a1.
        {"7K/8/8/4k3/2pPp3/8/8/B7 b - d3 0 1", "e5d6 e5e6 e5f6 e5d5 e5f5 e5f4"},
        {"7K/8/8/4k3/2pPp3/8/8/8 b - d3 0 1", "e5d6 e5e6 e5f6 e5d5 e5f5 e5d4 e5f4 e4d3 c4d3"},
    };
    for (const Case& c : cases) {
        setFen(c.fen);
        EXPECT_EQ(evasions(), c.moves) << c.fen;
        EXPECT_EQ(zt::sortedWords(board().stacks[0]), zt::legalWords(board(), 1)) << c.fen;
    }
}

TEST(EvasionsTest, AdjacentKingsOfABrokenSetUpAreNeverTaken) {
    zt::setBrokenFen("8/8/8/8/3k4/4K3/8/8 w - - 0 1");
    board().genKingEvasions(0);
    for (int i = 0; i < board().stacks[0].moveCount; ++i)
        EXPECT_NE(board().stacks[0].moves[i].capPiece(), KING);
}

}  // namespace
