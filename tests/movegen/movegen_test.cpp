#include <string>

#include "board_test_util.h"

namespace {

using zt::board;
using zt::moveText;
using zt::setFen;

std::string genAll() {
    board().gen(0, true);
    return moveText(board().stacks[0]);
}
std::string genCaptures() {
    board().genCaps(0);
    return moveText(board().stacks[0]);
}

TEST(MoveGenTest, InitialPositionInListOrder) {
    board().initialize();
    EXPECT_EQ(genAll(),
              "g1h3 g1f3 b1c3 b1a3 h2h3 h2h4 g2g3 g2g4 f2f3 f2f4 e2e3 e2e4 d2d3 d2d4 c2c3 "
              "c2c4 b2b3 b2b4 a2a3 a2a4");
    EXPECT_EQ(genCaptures(), "");
    // Black starts from its own back rank too, but pushes from the h-file as well.
    setFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(genAll(),
              "b8a6 b8c6 g8f6 g8h6 h7h6 h7h5 g7g6 g7g5 f7f6 f7f5 e7e6 e7e5 d7d6 d7d5 c7c6 "
              "c7c5 b7b6 b7b5 a7a6 a7a5");
}

TEST(MoveGenTest, ScanOrderOfEachFamily) {
    struct Case {
        const char* fen;
        bool caps;  // genCaps instead of gen(0, true)
        const char* moves;
    };
    const Case cases[] = {
        // Capture-promotions come before push promotions, queen rook knight bishop.
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", true,
         "a7b8q a7b8r a7b8n a7b8b a7a8q a7a8r a7a8n a7a8b"},
        // Black: push promotions from the h-file side, captures from a8 on.
        {"4k3/8/8/8/8/8/p5pp/1N2K3 b - - 0 1", true,
         "a2b1q a2b1r a2b1n a2b1b h2h1q h2h1r h2h1n h2h1b g2g1q g2g1r g2g1n g2g1b a2a1q a2a1r "
         "a2a1n a2a1b"},
        // Pawn captures: all toward the a-file first, each list from the mover's back rank.
        {"4k3/8/8/2p1p3/3P4/8/8/4K3 w - - 0 1", true, "d4c5 d4e5"},
        {"4k3/8/2p1p3/1P1P1P2/8/8/8/4K3 w - - 0 1", true, "f5e6 d5c6 d5e6 b5c6"},
        {"4k3/8/8/1p1p1p2/2P1P3/8/8/4K3 b - - 0 1", true, "d5c4 f5e4 b5c4 d5e4"},
        // En passant after d7-d5: the pawn nearer h1 first for white.
        {"4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1", true, "e5d6 c5d6"},
        {"4k3/8/8/8/2pPp3/8/8/4K3 b - d3 0 1", true, "c4d3 e4d3"},
        // File/rank: the Caps function scans targets from the mover's side, the
        // Attacks function from h1 for both colours (quiet moves, then captures).
        {"4k3/3N4/8/8/1P1r2P1/8/3P4/4K3 b - - 0 1", true, "d4d7 d4b4 d4g4 d4d2 e8d7"},
        {"4k3/3N4/8/8/1P1r2P1/8/3P4/4K3 b - - 0 1", false,
         "d4d3 d4f4 d4e4 d4c4 d4d5 d4d6 d4d2 d4g4 d4b4 d4d7 e8d8 e8f8 e8e7 e8f7 e8d7"},
        // A queen moves in both slider families; pieces in order from h1.
        {"4k3/8/8/8/8/8/6p1/Q3K2B w - - 0 1", false,
         "a1d1 a1c1 a1b1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 h1g2 a1b2 a1c3 a1d4 a1e5 a1f6 "
         "a1g7 a1h8 e1f1 e1d1 e1f2 e1e2 e1d2"},
    };
    for (const Case& c : cases) {
        setFen(c.fen);
        EXPECT_EQ(c.caps ? genCaptures() : genAll(), c.moves) << c.fen;
    }
}

TEST(MoveGenTest, MoveWordsCarryTheirFlags) {
    auto find = [](const char* coord) {
        const MoveStack& s = board().stacks[0];
        for (int i = 0; i < s.moveCount; ++i)
            if (s.moves[i].toString() == coord) return s.moves[i];
        ADD_FAILURE() << "missing " << coord;
        return Move();
    };
    setFen("1n2k3/P7/8/3pP3/8/8/6P1/R3K2R w KQ d6 0 1");
    board().gen(0, true);
    const Move ep = find("e5d6"), capProm = find("a7b8n"), prom = find("a7a8r");
    const Move dbl = find("g2g4"), push = find("g2g3"), castle = find("e1g1"), rook = find("a1a6");
    EXPECT_EQ(ep, Move::make(E5, D6, PAWN_P, PAWN_P, Move::PAWN | Move::EP_CAP));
    EXPECT_EQ(capProm,
              Move::make(A7, B8, PAWN_P, KNIGHT, Move::PAWN | Move::CAP | Move::PROM, KNIGHT));
    EXPECT_EQ(prom, Move::make(A7, A8, PAWN_P, 0, Move::PAWN | Move::PROM, ROOK));
    EXPECT_EQ(dbl, Move::make(G2, G4, PAWN_P, 0, Move::PAWN | Move::DBL_STEP));
    EXPECT_EQ(push, Move::make(G2, G3, PAWN_P, 0, Move::PAWN));
    EXPECT_EQ(castle, Move::make(E1, G1, KING, 0, Move::CSTL));
    EXPECT_EQ(rook, Move::make(A1, A6, ROOK));
}

// Captures then quiet moves, appended to one list, are exactly all moves.
TEST(MoveGenTest, CapturesThenQuietMovesAreAllMoves) {
    Board& b = board();
    auto check = [&b](const std::string& where) {
        b.gen(3, true);
        const auto all = zt::sortedWords(b.stacks[3]);
        b.genCaps(3);
        const int nCaps = b.stacks[3].moveCount;
        for (int i = 0; i < nCaps; ++i) {
            const Move m = b.stacks[3].moves[i];
            EXPECT_TRUE(m.has(Move::CAP | Move::EP_CAP | Move::PROM)) << where << m.toString();
        }
        b.gen(3, false);
        for (int i = nCaps; i < b.stacks[3].moveCount; ++i) {
            const Move m = b.stacks[3].moves[i];
            EXPECT_FALSE(m.has(Move::CAP | Move::EP_CAP | Move::PROM)) << where << m.toString();
        }
        EXPECT_EQ(zt::sortedWords(b.stacks[3]), all) << where;
    };
    for (const zt::PerftCase& c : zt::perftCases()) {
        setFen(c.fen);
        check(c.fen);
        b.gen(1, true);
        for (int i = 0; i < b.stacks[1].moveCount; ++i) {
            b.makemove(b.stacks[1].moves[i]);
            if (b.positionLegal()) check(c.fen + " " + b.stacks[1].moves[i].toString());
            b.takebackmove();
        }
    }
}

TEST(MoveGenTest, Castling) {
    struct Case {
        const char* fen;
        bool kingSide, queenSide;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kk - 0 1", true, false},
        {"r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", false, false},  // in check
        {"r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq - 0 1", false, true},   // g1 attacked
        {"r3k2r/8/8/8/8/8/3r4/R3K2R w KQkq - 0 1", true, false},   // d1 attacked
        {"r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", true, true},    // only b1 attacked
        {"r3k2r/8/8/8/8/8/8/4K2R w KQkq - 0 1", true, false},      // right without rook
        {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", true, false},    // b1 occupied
        {"r3k2r/8/8/8/8/8/8/R3KB1R w KQkq - 0 1", false, true},
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", false, false},  // king not on e1
        // Black, with the mirror squares.
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", true, true},
        {"r3k2r/6R1/8/8/8/8/8/R3K2R b KQkq - 0 1", false, true},  // g8 attacked
        {"r3k2r/8/8/8/8/8/8/R3KR2 b KQkq - 0 1", false, true},    // f8 attacked
        {"rn2k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", true, false},
    };
    for (const Case& c : cases) {
        setFen(c.fen);
        const std::string list = genAll();
        const bool white = board().sideToMove == WHITE;
        EXPECT_EQ(list.find(white ? "e1g1" : "e8g8") != std::string::npos, c.kingSide) << c.fen;
        EXPECT_EQ(list.find(white ? "e1c1" : "e8c8") != std::string::npos, c.queenSide) << c.fen;
    }
    // King side first, after the king's other moves.
    setFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    const std::string list = genAll();
    EXPECT_NE(list.find("e1d2 e1g1 e1c1"), std::string::npos) << list;
}

// A position where the side to move could take the king (only after an
// illegal move): the family that finds it stops, and no move takes a king.
TEST(MoveGenTest, NoMoveCapturesTheKing) {
    Board& b = board();
    // Rook b1 sees b7, rook e4 sees h4 and then the king on e8; rook a6 comes later.
    zt::setBrokenFen("4k3/pp6/R7/8/4R2n/8/8/1R2K3 w - - 0 1");
    b.genCaps(0);
    b.stacks[0].moveCount = 0;
    EXPECT_EQ(b.genWhiteFileRankCaps(0), 0);
    EXPECT_EQ(moveText(b.stacks[0]), "b1b7 e4h4");
    EXPECT_EQ(b.genWhiteKnightCaps(0), 1);
    for (bool caps : {true, false}) {
        caps ? b.genCaps(0) : b.gen(0, true);
        for (int i = 0; i < b.stacks[0].moveCount; ++i)
            EXPECT_NE(b.stacks[0].moves[i].capPiece(), KING) << b.stacks[0].moves[i].toString();
    }
    // Pawn and king families stop the same way.
    zt::setBrokenFen("8/8/8/3k4/2P5/3K4/8/8 w - - 0 1");
    b.genCaps(0);
    b.stacks[0].moveCount = 0;
    EXPECT_EQ(b.genWhitePawnCaps(0), 0);
    EXPECT_EQ(b.genWhiteKingAttacks(0, true), 1);  // d3 does not touch d5
    EXPECT_EQ(moveText(b.stacks[0]).find("d5"), std::string::npos);
}

// A list that is full drops further moves instead of overrunning.
TEST(MoveGenTest, AFullListDropsFurtherMoves) {
    Board& b = board();
    b.initialize();
    b.stacks[0].moveCount = MAX_MOVES - 5;
    b.stacks[1].moveCount = 12345;  // the list after it stays untouched
    b.gen(0, false);                // appends the twenty quiet moves
    EXPECT_EQ(b.stacks[0].moveCount, MAX_MOVES);
    EXPECT_EQ(b.stacks[0].moves[MAX_MOVES - 1].toString(), "h2h3");
    EXPECT_EQ(b.stacks[1].moveCount, 12345);
    b.stacks[1].moveCount = 0;
}

}  // namespace
