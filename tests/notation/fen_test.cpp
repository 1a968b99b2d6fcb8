/*
 * Tests FEN reading at two levels. parse calls the text parser alone and shows which spellings it
 * takes and which numbers it returns. The Board tests then load a position into the shared board,
 * which adds its own checks on kings, pawns, material, check and the en passant square, and must
 * stay unchanged when a text is refused. The last test compares the keys of a loaded position with
 * those reached by playing moves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/board.h"
#include "notation/notation.h"

namespace {

const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The numbers start at -1, which no accepted text yields, so a field the parser forgot to set
// shows up in the comparison.
struct Parsed {
    bool ok;
    ByteBoard bb;
    int ep = -1, half = -1, castle = -1, moveNo = -1;
    ColorEnum side = NOCOLOR;
};

Parsed parse(std::string fen) {
    Parsed p;
    p.ok = Notation::load_fen(fen, p.bb, p.ep, p.half, p.castle, p.moveNo, p.side);
    return p;
}

TEST(FenTest, AcceptedTexts) {
    struct Case {
        const char* fen;
        ColorEnum side;
        int castle, ep, half, moveNo;
    };
    // Castling is a bit set: "Kq" gives 1 + 8 = 9 and all four rights give 15, in whatever order
    // they are written. Squares count from a8 = 0, so e3 is 4 + 8 * 5 = 44, and 0 stands for no en
    // passant square. The move number is returned less one, 40 as 39, but not below 0. Missing
    // clocks read as 0, and huge ones stop at 1000000000 before the subtraction.
    const Case cases[] = {
        {kStart, WHITE, 15, 0, 0, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", WHITE, 15, 0, 0, 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b - e3 5 40", BLACK, 0, 44, 5, 39},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w qkQK - 0 1", WHITE, 15, 0, 0, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kq - 3 7", WHITE, 9, 0, 3, 6},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w  - 0 1", WHITE, 0, 0, 0, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0", WHITE, 15, 0, 0, 0},
        {"rnbqkbnr/pppppppp/44/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", WHITE, 15, 0, 0, 0},
        {"  \t8/8/4Pk2/8/1K1N4/2N2b2/8/8 w - - 0 1 \t", WHITE, 0, 0, 0, 0},
        {"8/8/8/8/8/8/8/K6k b - h1 99999999999999 99999999999999", BLACK, 0, 63, 1000000000,
         999999999},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.fen);
        ASSERT_TRUE(p.ok) << c.fen;
        EXPECT_EQ(p.side, c.side) << c.fen;
        EXPECT_EQ(p.castle, c.castle) << c.fen;
        EXPECT_EQ(p.ep, c.ep) << c.fen;
        EXPECT_EQ(p.half, c.half) << c.fen;
        EXPECT_EQ(p.moveNo, c.moveNo) << c.fen;
    }
    Parsed start = parse(kStart);
    EXPECT_EQ(start.bb.pieces[A8], ROOK);
    EXPECT_EQ(start.bb.colors[A8], BLACK);
    EXPECT_EQ(start.bb.pieces[E1], KING);
    EXPECT_EQ(start.bb.colors[E1], WHITE);
    EXPECT_EQ(start.bb.colors[E4], NOCOLOR);
}

TEST(FenTest, RejectedTexts) {
    // Near misses of the accepted table. "08" adds up to eight squares, so the digit 0 itself has
    // to be refused. A doubled blank fails here, while two blanks standing for an empty castling
    // field pass above. "KK" repeats a right.
    const char* cases[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0",     // cut after the clock
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 ",    // move number missing
        "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",    // seven squares then "/"
        "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // nine squares
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/08/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq  - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -  0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0  1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQx - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i3 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
        // Junk after the move number.
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1xyz",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra",
        "8/8/8/8/8/8/8/K6k w - - 0 1 bm Kb2; id \"x\";",
    };
    for (const char* fen : cases) EXPECT_FALSE(parse(fen).ok) << fen;
    EXPECT_FALSE(parse(std::string(10000, '8')).ok);
    // A valid FEN padded past the 255-character buffer is refused, not cut.
    EXPECT_FALSE(parse(std::string(kStart) + std::string(250, ' ') + "junk").ok);
}

TEST(BoardFenTest, SetUpInstallsThePosition) {
    Board& b = Board::board;
    std::string fen = "r3k2r/8/8/8/4P3/8/8/R3K2R b Kq e3 7 30";
    ASSERT_TRUE(b.load_fen(fen));
    EXPECT_EQ(b.sideToMove, BLACK);
    EXPECT_EQ(b.castleRights, WK_CASTLE | BQ_CASTLE);
    EXPECT_EQ(b.epSquare, E3);
    EXPECT_EQ(b.halfmoveClock, 7);
    // The move number 30 less one, as the parser returns it.
    EXPECT_EQ(b.gamePly, 29);
    EXPECT_EQ(b.recordCount(), 0);
    EXPECT_EQ(b.whiteKingSq, E1);
    EXPECT_EQ(b.blackKingSq, E8);
    // King and pawn are counted along with the two rooks. In the material balance below the rooks
    // of both sides cancel out, leaving the pawn's 100.
    EXPECT_EQ(b.nWhitePieces, 4);
    EXPECT_EQ(b.material, 100);
    EXPECT_EQ(b.whitePieceSet, 1 | 8);

    std::string shortFen = "8/8/8/8/8/8/8/K6k w - -";
    ASSERT_TRUE(b.load_fen(shortFen));
    // The fields missing from the short form become 0 instead of keeping the 29 and 7 of the
    // position before.
    EXPECT_EQ(b.gamePly, 0);
    EXPECT_EQ(b.halfmoveClock, 0);
}

TEST(BoardFenTest, RejectedFenChangesNothingAndPrintsNothing) {
    Board& b = Board::board;
    std::string fen = "r3k2r/8/8/8/4P3/8/8/R3K2R b Kq e3 7 30";
    ASSERT_TRUE(b.load_fen(fen));
    // Snapshot everything up to the move stacks.
    const size_t n = reinterpret_cast<const char*>(&b.stacks) - reinterpret_cast<const char*>(&b);
    std::string before(reinterpret_cast<const char*>(&b), n);
    testing::internal::CaptureStdout();
    std::string bad = "r3k2r/8/8/8/4P3/8/8/R3K2R b Kq e3 7";
    EXPECT_FALSE(b.load_fen(bad));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b), n), before);
}

}  // namespace

namespace {

TEST(BoardFenTest, RefusesPositionsTheBoardCannotPlay) {
    const char* cases[] = {
        "8/8/8/8/8/8/8/8 w - - 0 1",        // no kings
        "k7/8/8/8/8/8/8/7K w - - 0 1 ",     // fine (control below)
        "kk6/8/8/8/8/8/8/7K w - - 0 1",     // two black kings
        "k7/8/8/8/8/8/8/8 w - - 0 1",       // no white king
        "k6P/8/8/8/8/8/8/7K b - - 0 1",     // white pawn on rank 8
        "k7/8/8/8/8/8/8/p6K w - - 0 1",     // black pawn on rank 1
        "k7/8/8/8/8/8/8/R6K w - - 0 1",     // black in check with white to move
        "k7/1P6/8/8/8/8/8/7K w - - 0 1",    // the same by a pawn
        "4k3/8/8/8/8/8/8/4K2r w - - 0 1 ",  // white in check, white to move: fine
        // Material no game reaches: it would overflow the move list.
        "QQQQQQnk/Q4Qpp/Q5QQ/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQQ w - - 0 1",  // 27 queens
        "4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1",                   // nine pawns
        "4k3/8/8/8/8/8/PPPPPPPP/1NN1K1N1 w - - 0 1",               // three knights, no pawn missing
        "4k3/8/8/8/8/8/PPPPPPPP/B1B1K3 w - - 0 1",                 // two dark bishops likewise
        "4k3/8/8/8/8/8/1PPPPPPP/B1B1K3 w - - 0 1",                 // one pawn missing: fine
        "QQQQ1QQQ/QQ6/k7/8/8/8/8/4K3 b - - 0 1",                   // nine queens, no pawn: fine
        "qqqqqqqq/qq6/8/8/8/8/8/K3k3 w - - 0 1",                   // ten black queens
    };
    // Runs parallel to cases by index: a row added to one needs its entry at the same place in the
    // other. For material, each piece beyond the starting set needs a missing pawn: nine queens
    // use up all eight promotions, ten would need nine. Bishops are counted by square colour, so
    // two dark ones also cost a pawn.
    const bool accepted[] = {false, true,  false, false, false, false, false, false,
                             true,  false, false, false, false, true,  true,  false};
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string fen = cases[i];
        EXPECT_EQ(Board::board.load_fen(fen), accepted[i]) << cases[i];
    }
}

// An unusable square does not make the FEN fail: it loads and the square is dropped to 0. To be
// kept with white to move, d6 must be empty and a black pawn must stand on d5; for black the ranks
// are mirrored. The parser alone does not check this, as its accepted h1 shows.
TEST(BoardFenTest, EnPassantSquareNeedsThePawnThatPassedIt) {
    struct Case {
        const char* fen;
        int ep;
    };
    const Case cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", D6},  {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", D3},
        {"4k3/8/8/8/8/8/8/4K3 w - d6 0 1", 0},       // no pawn on d5
        {"4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", 0},    // wrong side to move
        {"4k3/8/8/3PP3/8/8/8/4K3 w - d6 0 1", 0},    // own pawn
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", 0},  // target occupied
        {"4k3/8/8/3pP3/8/8/8/4K3 w - e4 0 1", 0},    // wrong rank
    };
    for (const Case& c : cases) {
        std::string fen = c.fen;
        ASSERT_TRUE(Board::board.load_fen(fen)) << c.fen;
        EXPECT_EQ(Board::board.epSquare, c.ep) << c.fen;
    }
}

}  // namespace

namespace {

// Keys updated move by move must equal keys computed from a FEN, otherwise one position would have
// two identities. The line includes captures, a double step and castling, the moves that change
// more than one piece or state.
TEST(BoardFenTest, KeysEqualThoseReachedByPlayingTheMoves) {
    Board& b = Board::board;
    b.initialize();
    for (const char* san : {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Bxc6", "dxc6", "O-O", "Bg4"}) {
        b.gen(0, true);
        Notation::SAN_ParseError err;
        Move m = Notation::san_to_move(san, err, &b);
        ASSERT_EQ(err, Notation::SAN_OK) << san;
        b.makemove(m);
    }
    // Saved now, because load_fen below overwrites the same members.
    const uint32_t played[4] = {b.z1, b.z2, b.zp1, b.zp2};
    // The position after the ten half-moves: white has castled, so only black's rights remain, and
    // no double step was just played.
    std::string fen = "r2qkbnr/1pp2ppp/p1p5/4p3/4P1b1/5N2/PPPP1PPP/RNBQ1RK1 w kq - 2 6";
    ASSERT_TRUE(b.load_fen(fen));
    EXPECT_EQ(b.z1, played[0]);
    EXPECT_EQ(b.z2, played[1]);
    EXPECT_EQ(b.zp1, played[2]);
    EXPECT_EQ(b.zp2, played[3]);
    // Keys that were never computed would be equal as well; this rules out that both sides are
    // simply zero.
    EXPECT_NE(b.z1, 0u);
}

}  // namespace
