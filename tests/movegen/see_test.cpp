/*
 * Checks the static exchange value the board gives a move, using small positions whose exchanges
 * can be worked out by hand. seeOf sets the position, generates moves into list 0, looks the
 * wanted one up there and evaluates it, comparing board snapshots before and after so that a value
 * bought by changing the position also fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "board_test_util.h"

namespace {

using zt::board;

// The exchange value of the listed move from-to (first promotion piece given).
int seeOf(const std::string& fen, int from, int to, int prom = 0) {
    testing::internal::CaptureStdout();
    zt::setFen(fen);
    board().gen(0, true);
    testing::internal::GetCapturedStdout();
    const Move m =
        board().stacks[0].findMove(static_cast<unsigned char>(from), static_cast<unsigned char>(to),
                                   static_cast<unsigned char>(prom));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function returning int.
    EXPECT_FALSE(m.isNull()) << fen;
    const zt::Snapshot before = zt::Snapshot::of(board());
    const int v = board().see(m);
    EXPECT_EQ(zt::Snapshot::of(board()).diff(before), "") << fen;
    return v;
}

struct SeeCase {
    const char* what;
    const char* fen;
    int from, to, prom;
    int value;
};

// The values follow from pawn 100, knight 325, rook 500, queen 950. Queen takes a defended pawn:
// 100 - 950 = -850. With the rook battery, 100 - 500 + 500 = 100; without it, 100 - 500 = -400. A
// side may also stop: with the bishop behind the pawn, retaking would win 100 and lose a rook, so
// the full 325 stays.
TEST(SeeTest, ExchangeValues) {
    const SeeCase cases[] = {
        {"pawn takes a free knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", E4, D5, 0, 325},
        {"pawn takes a knight a pawn defends", "4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1", E4, D5, 0,
         225},
        {"queen takes a pawn a pawn defends", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", D1, D5, 0,
         -850},
        {"the king may not recapture into the rook", "8/8/4k3/R2p4/8/8/8/3QK3 w - - 0 1", D1, D5, 0,
         100},
        {"quiet promotion to a queen", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", E7, E8, QUEEN, 850},
        {"rook battery on the file", "3rk3/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", D2, D5, 0, 100},
        {"rook without its battery", "3rk3/8/8/3p4/8/8/3R4/4K3 w - - 0 1", D2, D5, 0, -400},
        {"bishop behind the capturing pawn", "3rk3/8/8/3n4/4P3/5B2/8/4K3 w - - 0 1", E4, D5, 0,
         325},
        {"the same without the bishop", "3rk3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", E4, D5, 0, 225},
        {"en passant, undefended", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", E5, D6, 0, 100},
        {"en passant, defended", "4k3/2p5/8/3pP3/8/8/8/4K3 w - d6 0 1", E5, D6, 0, 0},
        {"black captures: lowest square first", "4k3/8/8/8/3p4/4N3/8/4K3 b - - 0 1", D4, E3, 0,
         325},
    };
    for (const SeeCase& c : cases) EXPECT_EQ(seeOf(c.fen, c.from, c.to, c.prom), c.value) << c.what;
}

}  // namespace
