// The recognizers as the search meets them.
#include <gtest/gtest.h>

#include "../search/search_helpers.h"

namespace {

using searchtest::search;
using searchtest::setUp;

TEST(RecognizerSearchTest, MateInARecognizedEnding) {
    // After Nc7# the side to move is in check: the knights' draw must not hide the mate.
    setUp("kn6/8/1K2N3/8/8/8/8/8 w - - 0 1");
    const auto r = search(4);
    EXPECT_EQ(r.best.toString(), "e6c7");
    EXPECT_EQ(r.score, 99999);
}

TEST(RecognizerSearchTest, Verdicts) {
    struct Case {
        const char* what;
        const char* fen;
        int low, high;
    };
    const Case cases[] = {
        {"KK", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0},
        {"KNK", "7k/8/8/8/8/8/8/1N2K3 w - - 0 1", 0, 0},
        {"wrong rook pawn", "k7/8/P7/8/8/8/8/2B1K3 w - - 0 1", 0, 0},
        {"drawn KPK", "4k3/8/8/4P3/4K3/8/8/8 w - - 0 1", 0, 0},
        {"won KPK", "8/4P3/8/8/8/8/8/k3K3 w - - 0 1", 800, 100000},
        {"won KPK, black pawn", "4k3/8/8/8/8/4p3/8/K7 w - - 0 1", -100000, -800},
    };
    for (const Case& c : cases) {
        setUp(c.fen);
        const auto r = search(5);
        EXPECT_GE(r.score, c.low) << c.what;
        EXPECT_LE(r.score, c.high) << c.what;
        EXPECT_FALSE(r.best.isNull()) << c.what;
    }
}

}  // namespace
