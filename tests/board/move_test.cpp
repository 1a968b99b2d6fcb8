/*
 * Checks the text forms of a move and the searches, swaps and selection on a move list. The list
 * tests fill a MoveStack through add, which keeps the order given, so an expected result is named
 * by its index in s.moves. Selection is checked by running two methods side by side on equal
 * lists.
 */
#include "board/move.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t P = Move::PAWN, X = Move::CAP, PR = Move::PROM;

MoveStack listOf(std::initializer_list<Move> moves) {
    MoveStack s;
    for (Move m : moves) s.add(m);
    return s;
}

TEST(MoveTest, TextForms) {
    struct Case {
        Move m;
        const char* coord;
        const char* special;
    };
    // The en-passant case sets EP_CAP without CAP, so its text has "(ep) " and no "x ". Castling
    // is written as the king's own step, e1g1.
    const Case cases[] = {
        {Move::make(E2, E4, PAWN_P, 0, P | Move::DBL_STEP), "e2e4", "P2 PAWN "},
        {Move::make(B7, A8, PAWN_P, ROOK, P | X | PR, KNIGHT), "b7a8n", "x PAWN PROM n"},
        {Move::make(B7, A8, PAWN_P, ROOK, P | X | PR, QUEEN), "b7a8q", "x PAWN PROM q"},
        {Move::make(E5, D6, PAWN_P, PAWN_P, P | Move::EP_CAP), "e5d6", "(ep) PAWN "},
        {Move::make(E1, G1, KING, 0, Move::CSTL), "e1g1", "CSTL "},
        {Move::make(G1, F3, KNIGHT), "g1f3", ""},
        {Move::make(D1, D8, QUEEN, ROOK, X), "d1d8", "x "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.toString(), c.coord);
        EXPECT_EQ(c.m.specialToString(), c.special);
    }
}

TEST(MoveStackTest, FindMoveByPromotionRule) {
    MoveStack s = listOf({Move::make(E7, E8, PAWN_P, 0, P | PR, QUEEN),
                          Move::make(E7, E8, PAWN_P, 0, P | PR, ROOK),
                          Move::make(E7, E8, PAWN_P, 0, P | PR, KNIGHT),
                          Move::make(E7, E8, PAWN_P, 0, P | PR, BISHOP),
                          Move::make(E2, E4, PAWN_P, 0, P | Move::DBL_STEP)});
    EXPECT_EQ(s.findMove(E7, E8, QUEEN), s.moves[0]);
    EXPECT_EQ(s.findMove(E7, E8, BISHOP), s.moves[3]);
    EXPECT_EQ(s.findMove(E2, E4, QUEEN), s.moves[4]);  // a listed non-promotion ignores the piece
    EXPECT_EQ(s.findMove(E7, E8, 0), s.moves[1]);      // no letter reads as the rook field
    EXPECT_TRUE(s.findMove(D2, D4, 0).isNull());
}

TEST(MoveStackTest, FindMovesAndSwap) {
    MoveStack s = listOf({Move::make(B1, C3, KNIGHT), Move::make(D2, C3, PAWN_P, 0, P),
                          Move::make(B2, C3, PAWN_P, 0, P), Move::make(G1, F3, KNIGHT)});
    auto all = s.findMoves(0, C3, 0, false, false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], s.moves[0]);
    EXPECT_EQ(all[2], s.moves[2]);
    // With the first flag only the file of B8 counts: the b1 knight and the b2 pawn match, the d2
    // pawn does not.
    auto bFile = s.findMoves(B8, C3, 0, true, false);
    ASSERT_EQ(bFile.size(), 2u);
    EXPECT_EQ(bFile[1], s.moves[2]);
    // With the second flag only the rank of A2 counts, which leaves the pawns from d2 and b2.
    auto rank2 = s.findMoves(A2, C3, 0, false, true);
    EXPECT_EQ(rank2.size(), 2u);

    s.scores[3] = 77;
    // The probe names no piece, yet it must find the listed knight move, and the score 77 has to
    // travel with it to index 0.
    EXPECT_TRUE(s.swap_0_with(Move::make(G1, F3, 0)));
    EXPECT_EQ(s.moves[0].toString(), "g1f3");
    EXPECT_EQ(s.scores[0], 77);
    EXPECT_FALSE(s.swap_0_with(Move::make(A2, A4, 0)));
    EXPECT_TRUE(moveInList(Move::make(B1, C3, 0), all));
    EXPECT_FALSE(moveInList(Move::make(G1, F3, 0), all));
}

// The selection of long lists hands the moves out in selectBest's order,
// ties included (the swaps reorder equal scores), over lists of every length
// with few distinct scores.
TEST(MoveStackTest, SelectionOfManyKeepsTheOrderOfSelectBest) {
    uint32_t seed = 12345;
    // The comma operator updates seed first and then yields its upper 16 bits, 0 to 65535, so the
    // remainders below are never negative. The fixed seed makes a failing round repeatable.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, int(seed >> 16); };
    for (int round = 0; round < 3000; ++round) {
        MoveStack a;
        const int n = 1 + next() % 70, spread = 1 + next() % 6;
        for (int i = 0; i < n; ++i) {
            a.add(Move::make(i, (i + 1) % 64, PAWN_P));
            // Scores run from -2 to spread - 3: a spread of 6 gives -2 to 3, a spread of 1 makes
            // all scores equal.
            a.scores[i] = next() % spread - 2;
        }
        MoveStack b = a;
        for (int i = 0; i < n; ++i) {
            a.selectBest(i);
            b.selectBestOfMany(i);
            ASSERT_EQ(a.moves[i], b.moves[i]) << "round " << round << " position " << i;
        }
    }
}

TEST(MoveStackTest, FullListDropsInsteadOfOverrunning) {
    MoveStack s;
    for (int i = 0; i < MAX_MOVES + 20; ++i) s.add(Move::make(A2, A3, PAWN_P));
    EXPECT_EQ(s.moveCount, MAX_MOVES);
}

}  // namespace
