#include <gtest/gtest.h>

#include "../movegen/board_test_util.h"

namespace {

using zt::board;
using zt::setFen;

U64 bits(std::initializer_list<int> squares) {
    U64 b = 0;
    for (int s : squares) b |= U64(1) << s;
    return b;
}

TEST(AttacksTest, IsAttackedCases) {
    struct Case {
        const char* fen;
        int sq, by;
        bool attacked;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", F3, WHITE, true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", E4, WHITE, false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", F6, BLACK, true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", E5, BLACK, false},
        // A rook on a1 sees a8 only when the file is open.
        {"K7/8/8/p7/8/8/8/r6k w - - 0 1", A8, BLACK, false},
        {"K7/8/8/8/8/8/8/r6k w - - 0 1", A8, BLACK, true},
        // Each attacker kind alone, and the piece on the square does not matter.
        {"7k/8/8/3p4/8/8/8/K7 w - - 0 1", E4, BLACK, true},   // black pawn d5 -> e4
        {"7k/8/8/3p4/8/8/8/K7 w - - 0 1", D4, BLACK, false},  // not straight ahead
        {"7k/8/8/8/8/4P3/8/K7 w - - 0 1", D4, WHITE, true},   // white pawn e3 -> d4
        {"7k/8/8/8/8/4P3/8/K7 w - - 0 1", D2, WHITE, false},
        {"7k/8/8/8/2n5/8/8/K7 w - - 0 1", E3, BLACK, true},
        {"7k/8/8/8/8/8/8/K2Q4 w - - 0 1", H5, WHITE, true},     // queen on a diagonal
        {"7k/8/8/8/8/5P2/8/K2Q4 w - - 0 1", H5, WHITE, false},  // blocked on f3
        {"7k/8/8/8/8/8/8/K2B4 w - - 0 1", D3, WHITE, false},
        {"7k/8/8/8/8/8/8/K2B3b w - - 0 1", A4, WHITE, true},
        {"7k/8/8/8/8/8/8/K2R3n w - - 0 1", H1, WHITE, true},  // the knight itself is hit
        {"7k/8/8/8/8/8/8/K2R1N1n w - - 0 1", H1, WHITE, false},
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", B2, WHITE, true},  // king
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", C3, WHITE, false},
    };
    for (const Case& c : cases) {
        setFen(c.fen);
        EXPECT_EQ(board().isAttacked(c.sq, c.by), c.attacked) << c.fen << " sq " << c.sq;
        const U64 set = board().getAttackBoard(c.sq, c.by);
        EXPECT_EQ(set != 0, c.attacked) << c.fen << " sq " << c.sq;
    }
}

TEST(AttacksTest, AttackSetsListEveryAttacker) {
    // e4 is attacked by the white pawn d3, knight f2, rook e1 (through e2, e3), queen h1
    // and by the black pawn f5, knight c5, bishop a8 and king d4.
    setFen("b7/8/8/2n2p2/3k4/3P4/5N2/K3R2Q w - - 0 1");
    Board& b = board();
    EXPECT_EQ(b.getAttackBoard(E4, WHITE), bits({D3, F2, E1, H1}));
    EXPECT_EQ(b.getAttackBoard(E4, BLACK), bits({F5, C5, A8, D4}));
    EXPECT_EQ(b.getFullAttackBoard(E4), bits({D3, F2, E1, H1, F5, C5, A8, D4}));
    EXPECT_EQ(b.getKingAttackBoard(BLACK), 0u);
    EXPECT_EQ(b.getKingAttackBoard(WHITE), 0u);
    EXPECT_FALSE(b.kingAttacked(BLACK));
    zt::setBrokenFen("8/8/8/8/3k4/4P3/8/K2r4 w - - 0 1");  // both kings in check
    EXPECT_EQ(b.getKingAttackBoard(BLACK), bits({E3}));
    EXPECT_EQ(b.getKingAttackBoard(WHITE), bits({D1}));
    EXPECT_TRUE(b.kingAttacked(WHITE));
    EXPECT_TRUE(b.inCheck());
}

TEST(AttacksTest, UpdateAttacksAddsTheSliderBehind) {
    // Rooks d1, d2 (white) and a queen d8 (black) on the d-file, bishop b2 behind c3.
    setFen("3q3k/8/8/8/3p4/2P5/1B1R4/K2R4 w - - 0 1");
    Board& b = board();
    Bitboard attackers(b.getFullAttackBoard(D4));
    EXPECT_EQ(attackers.bb, bits({C3, D2, D8}));
    Bitboard candidates(~bits({D4, D2}));
    attackers.bb &= ~bits({D2});
    b.updateAttacks(attackers, candidates, D2, 2);  // d2 has captured: d1 joins
    EXPECT_EQ(attackers.bb, bits({C3, D1, D8}));
    candidates.bb &= ~bits({C3});
    attackers.bb &= ~bits({C3});
    b.updateAttacks(attackers, candidates, C3, 3);  // c3 has captured: b2 joins
    EXPECT_EQ(attackers.bb, bits({B2, D1, D8}));
    b.updateAttacks(attackers, candidates, C3, 0);  // no line: nothing
    EXPECT_EQ(attackers.bb, bits({B2, D1, D8}));
}

TEST(AttacksTest, Pins) {
    Board& b = board();
    setFen("4k3/4n3/8/8/8/8/8/4R1K1 w - - 0 1");
    EXPECT_EQ(b.pinnedByWhitePiece(E7, E8), 2);
    EXPECT_EQ(b.pinnedToBlackKing(E7), 2);
    EXPECT_EQ(b.pinnedByWhitePiece(E7, D8), 0);  // not on a line with the knight
    setFen("4k3/4n3/8/8/4P3/8/8/4R1K1 w - - 0 1");
    EXPECT_EQ(b.pinnedByWhitePiece(E7, E8), 0);  // the pawn blocks the rook
    setFen("4k3/4n3/4n3/8/8/8/8/4R1K1 w - - 0 1");
    EXPECT_EQ(b.pinnedByWhitePiece(E7, E8), 0);  // two pieces in between
    // Diagonals and ranks, and the slider kind must fit the line.
    setFen("k7/1p6/8/8/8/8/8/K6B w - - 0 1");
    EXPECT_EQ(b.pinnedByWhitePiece(B7, A8), 4);
    setFen("k7/1p6/8/8/8/8/8/K6R w - - 0 1");
    EXPECT_EQ(b.pinnedByWhitePiece(B7, A8), 0);
    setFen("7k/8/8/8/8/8/1P6/Kq6 w - - 0 1");
    EXPECT_EQ(b.pinnedByBlackPiece(B2, A1), 0);  // the king on h8 behind it is no slider
    setFen("7k/8/8/8/8/8/8/KN5q w - - 0 1");
    EXPECT_EQ(b.pinnedByBlackPiece(B1, A1), 1);
    EXPECT_EQ(b.pinnedToWhiteKing(B1), 1);
    setFen("7k/8/8/8/8/2b5/1N6/K7 w - - 0 1");
    EXPECT_EQ(b.pinnedToWhiteKing(B2), 3);
}

Move mv(int from, int to, int piece, int cap = 0, uint32_t flags = 0, int prom = 0) {
    return Move::make(from, to, piece, cap, flags, prom);
}

TEST(AttacksTest, StoredMovesAreCheckedAgainstThePosition) {
    constexpr uint32_t P = Move::PAWN, X = Move::CAP, C = Move::CSTL;
    struct Case {
        const char* fen;
        Move m;
        bool legal;
    };
    const char* castle = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const Case cases[] = {
        {castle, mv(E1, G1, KING, 0, C), true},
        {castle, mv(E1, C1, KING, 0, C), true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", mv(E1, G1, KING, 0, C), false},  // no rights
        {"r3k2r/8/8/8/8/8/8/R3K3 w KQ - 0 1", mv(E1, G1, KING, 0, C), false},  // no rook
        {"r3k2r/8/8/8/8/8/8/R3K1NR w KQ - 0 1", mv(E1, G1, KING, 0, C), false},
        {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", mv(E1, G1, KING, 0, C), false},  // f1 hit
        {"r3k2r/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", mv(E1, G1, KING, 0, C), false},  // in check
        {"r3k2r/8/8/8/8/8/1r6/R3K2R w KQ - 0 1", mv(E1, C1, KING, 0, C), true},   // only b1
        {"r3k2r/8/8/8/8/8/2r5/R3K2R w KQ - 0 1", mv(E1, C1, KING, 0, C), false},  // c1 hit
        {castle, mv(E1, F1, KING, 0, C), false},  // no such castling
        {castle, mv(E8, G8, KING, 0, C), false},  // the other side's castling
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", mv(E8, C8, KING, 0, C), true},
        // Sliders: the path must be free.
        {"4k3/8/8/8/8/8/8/B3K3 w - - 0 1", mv(A1, E5, BISHOP), true},
        {"4k3/8/8/8/8/2P5/8/B3K3 w - - 0 1", mv(A1, E5, BISHOP), false},
        {"4k3/8/8/8/8/8/8/B3K3 w - - 0 1", mv(A1, A5, BISHOP), false},  // not its line
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", mv(A1, A8, ROOK), true},
        {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", mv(A1, H8, QUEEN), true},
        {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", mv(A1, B3, QUEEN), false},
        // Captures: the target must still be that piece, never the king.
        {"4k3/8/8/8/8/8/n7/R3K3 w - - 0 1", mv(A1, A2, ROOK, KNIGHT, X), true},
        {"4k3/8/8/8/8/8/b7/R3K3 w - - 0 1", mv(A1, A2, ROOK, KNIGHT, X), false},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", mv(A1, A2, ROOK, KNIGHT, X), false},
        {"4k3/8/8/8/8/8/N7/R3K3 w - - 0 1", mv(A1, A2, ROOK), false},  // own piece there
        // Pawns.
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", mv(E2, E4, PAWN_P, 0, P | Move::DBL_STEP), true},
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", mv(E2, E4, PAWN_P, 0, P | Move::DBL_STEP), false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", mv(E2, E3, PAWN_P, 0, P), true},
        {"4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", mv(E7, E6, PAWN_P, 0, P), true},
        // A word of the other colour's pawn (it moves the other way) is refused.
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", mv(E3, E2, PAWN_P, 0, P), false},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", mv(E5, D6, PAWN_P, PAWN_P, P | Move::EP_CAP), true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", mv(E5, D6, PAWN_P, PAWN_P, P | Move::EP_CAP), false},
        {"4k3/8/8/3nP3/8/8/8/4K3 w - d6 0 1", mv(E5, D6, PAWN_P, PAWN_P, P | Move::EP_CAP), false},
        {"4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1", mv(E5, D6, PAWN_P, PAWN_P, P | X), true},
        {"4k3/8/5p2/4P3/8/8/8/4K3 w - - 0 1", mv(E5, D6, PAWN_P, PAWN_P, P | X), false},
        {"3nk3/4P3/8/8/8/8/8/4K3 w - - 0 1", mv(E7, D8, PAWN_P, KNIGHT, P | X | Move::PROM, QUEEN),
         true},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", mv(A7, A8, PAWN_P, 0, P), false},  // no promotion
        // Knight and king geometry.
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", mv(B1, C3, KNIGHT), true},
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", mv(B1, C4, KNIGHT), false},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", mv(E1, E3, KING), false},
        // The piece must be the mover's and of the named kind.
        {"4k3/8/8/8/8/8/8/1n2K3 w - - 0 1", mv(B1, C3, KNIGHT), false},
        {"4k3/8/8/8/8/8/8/1B2K3 w - - 0 1", mv(B1, C3, KNIGHT), false},
    };
    for (const Case& c : cases) {
        setFen(c.fen);
        EXPECT_EQ(board().isLegal(c.m), c.legal) << c.fen << " " << c.m.toString();
    }
    // Never the king, even where a broken set-up leaves it to be taken.
    zt::setBrokenFen("R3k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_FALSE(board().isLegal(mv(A8, E8, ROOK, KING, X)));
    EXPECT_FALSE(board().isLegal(Move()));
    EXPECT_FALSE(board().isLegal(Move(Move::PAWN)));  // a8a8 with flags is still no move
}

// Every generated move passes the test, in every reference position and below.
TEST(AttacksTest, GeneratedMovesAreAcceptedAndTheBoardStays) {
    Board& b = board();
    for (const zt::PerftCase& c : zt::perftCases()) {
        setFen(c.fen);
        b.gen(1, true);
        for (int i = 0; i < b.stacks[1].moveCount; ++i) {
            const Move m = b.stacks[1].moves[i];
            const zt::Snapshot before = zt::Snapshot::of(b);
            EXPECT_TRUE(b.isLegal(m)) << c.fen << " " << m.toString();
            ASSERT_EQ(zt::Snapshot::of(b).diff(before), "");
            b.makemove(m);
            if (b.positionLegal()) {
                b.gen(2, true);
                for (int j = 0; j < b.stacks[2].moveCount; ++j)
                    EXPECT_TRUE(b.isLegal(b.stacks[2].moves[j]))
                        << c.fen << " " << m.toString() << " " << b.stacks[2].moves[j].toString();
            }
            b.takebackmove();
        }
    }
}

}  // namespace
