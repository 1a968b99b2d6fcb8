#include <gtest/gtest.h>

#include "../movegen/board_test_util.h"
#include "controller/controller.h"

namespace {

using zt::board;
using zt::play;
using zt::setFen;

void expectKeysFromScratch(const Board& b, const std::string& where) {
    uint32_t k[4];
    zt::keysFromScratch(b, k);
    EXPECT_EQ(b.z1, k[0]) << where;
    EXPECT_EQ(b.z2, k[1]) << where;
    EXPECT_EQ(b.zp1, k[2]) << where;
    EXPECT_EQ(b.zp2, k[3]) << where;
}

// The statistics kept by the moves equal those counted afresh.
void expectStatsFromScratch(Board& b, const std::string& where) {
    const zt::Snapshot kept = zt::Snapshot::of(b);
    b.initStatsFromBitboards();
    EXPECT_EQ(zt::Snapshot::of(b).diff(kept), "") << where;
}

// Two plies below every reference position: every move and its take-back
// restore the whole board, and keys and statistics stay those of the pieces.
TEST(MakeMoveTest, TakeBackRestoresEveryFieldTwoPliesDeep) {
    Board& b = board();
    for (const zt::PerftCase& c : zt::perftCases()) {
        setFen(c.fen);
        b.gen(1, true);
        for (int i = 0; i < b.stacks[1].moveCount; ++i) {
            const Move m = b.stacks[1].moves[i];
            const zt::Snapshot before = zt::Snapshot::of(b);
            b.makemove(m);
            const std::string where = c.fen + " " + m.toString();
            expectKeysFromScratch(b, where);
            expectStatsFromScratch(b, where);
            b.gen(2, true);
            for (int j = 0; j < b.stacks[2].moveCount; ++j) {
                const Move r = b.stacks[2].moves[j];
                const zt::Snapshot mid = zt::Snapshot::of(b);
                b.makemove(r);
                if (j % 7 == 0) expectKeysFromScratch(b, where + " " + r.toString());
                b.takebackmove();
                ASSERT_EQ(zt::Snapshot::of(b).diff(mid), "") << where << " " << r.toString();
            }
            b.takebackmove();
            ASSERT_EQ(zt::Snapshot::of(b).diff(before), "") << where;
        }
    }
}

// Long games (a fixed choice among the legal moves, null moves mixed in):
// the keys stay those of the pieces (z1 also marks an odd number of null
// moves), and taking everything back restores the whole board.
TEST(MakeMoveTest, LongGamesKeepKeysAndUnwindCompletely) {
    Board& b = board();
    for (const char* fen :
         {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"}) {
        setFen(fen);
        const zt::Snapshot start = zt::Snapshot::of(b);
        int played = 0, nulls = 0;
        for (int ply = 0; ply < 200; ++ply) {
            const auto legal = zt::legalWords(b, 0);
            if (legal.empty()) break;
            const bool null = ply % 17 == 16 && !b.inCheck();
            b.makemove(null ? Move() : Move(legal[(ply * 7919) % legal.size()]));
            ++played, nulls += null;
            const std::string where = std::string(fen) + " ply " + std::to_string(ply);
            uint32_t k[4];
            zt::keysFromScratch(b, k);
            EXPECT_EQ(b.z1, k[0] ^ (nulls % 2 ? 0xCCAFFECCu : 0u)) << where;
            EXPECT_EQ(b.z2, k[1]) << where;
            EXPECT_EQ(b.zp1, k[2]) << where;
            EXPECT_EQ(b.zp2, k[3]) << where;
            expectStatsFromScratch(b, where);
        }
        EXPECT_GT(played, 100) << fen;
        while (b.recordCount() > 0) b.takebackmove();
        EXPECT_EQ(zt::Snapshot::of(b).diff(start), "") << fen;
    }
}

TEST(MakeMoveTest, NullMoveAndItsTakeBack) {
    Board& b = board();
    setFen("4k3/8/8/8/4P3/8/8/4K3 b - e3 7 30");
    const zt::Snapshot before = zt::Snapshot::of(b);
    b.makemove(Move());
    EXPECT_EQ(b.sideToMove, WHITE);
    EXPECT_EQ(b.epSquare, 0);
    EXPECT_EQ(b.halfmoveClock, 8);
    EXPECT_EQ(b.z1, before.z1 ^ 0xCCAFFECCu);
    EXPECT_EQ(b.z2, before.z2);
    EXPECT_EQ(b.recordCount(), 1);
    b.takebackmove();
    EXPECT_EQ(zt::Snapshot::of(b).diff(before), "");
}

TEST(MakeMoveTest, CountersRightsAndEnPassantSquare) {
    Board& b = board();
    b.initialize();
    play("e2e4");
    EXPECT_EQ(b.epSquare, E3);
    EXPECT_EQ(b.halfmoveClock, 0);
    EXPECT_EQ(b.irreversibleCount, 1);
    play("g8f6");
    EXPECT_EQ(b.epSquare, 0);
    EXPECT_EQ(b.halfmoveClock, 1);
    EXPECT_EQ(b.irreversibleCount, 1);
    EXPECT_EQ(b.gamePly, 2);

    struct Case {
        const char* fen;
        const char* move;
        int rights;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", 4 | 8},  // king leaves home
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a2", 1 | 4 | 8},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", 2 | 8},  // both corners
        // A capture on h8 ends black's right even when no rook stood there.
        {"r3k2n/8/8/8/8/8/1B6/R3K2R w KQkq - 0 1", "b2h8", 1 | 2 | 8},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", 1 | 2},
    };
    for (const Case& c : cases) {
        setFen(c.fen);
        play(c.move);
        EXPECT_EQ(b.castleRights, c.rights) << c.fen << " " << c.move;
        b.takebackmove();
        EXPECT_EQ(b.castleRights, 15) << c.fen;
    }
}

TEST(MakeMoveTest, CastlingMovesTheRookAndSetsTheFlag) {
    Board& b = board();
    setFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    const zt::Snapshot before = zt::Snapshot::of(b);
    play("e1g1");
    EXPECT_EQ(b.wKing, U64(1) << G1);
    EXPECT_EQ(b.whiteKingSq, G1);
    EXPECT_EQ(b.wRooks, (U64(1) << A1) | (U64(1) << F1));
    EXPECT_TRUE(b.whiteCastled);
    expectKeysFromScratch(b, "O-O");
    play("e8c8");
    EXPECT_EQ(b.bRooks, (U64(1) << D8) | (U64(1) << H8));
    EXPECT_EQ(b.blackKingSq, C8);
    EXPECT_TRUE(b.blackCastled);
    EXPECT_EQ(b.castleRights, 0);
    expectKeysFromScratch(b, "O-O-O");
    b.takebackmove();
    b.takebackmove();
    EXPECT_EQ(zt::Snapshot::of(b).diff(before), "");
}

TEST(MakeMoveTest, PromotionAndEnPassantStatistics) {
    Board& b = board();
    setFen("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    const int nW = b.nWhitePieces, nB = b.nBlackPieces, material = b.material;
    play("b7a8q");
    EXPECT_EQ(b.nWhitePieces, nW);
    EXPECT_EQ(b.nBlackPieces, nB - 1);
    EXPECT_EQ(b.material, material + 500 - 100 + 950);
    EXPECT_EQ(b.whitePieceSet, 16);  // the last pawn became a queen
    EXPECT_EQ(b.blackPieceSet, 0);
    EXPECT_EQ(b.wQueens, U64(1) << A8);
    EXPECT_EQ(b.wPawns, 0u);
    expectKeysFromScratch(b, "b7a8q");

    setFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 5 1");
    play("e5d6");
    EXPECT_EQ(b.bPawns, 0u);
    EXPECT_EQ(b.wPawns, U64(1) << D6);
    EXPECT_EQ(b.halfmoveClock, 0);
    EXPECT_EQ(b.irreversibleCount, 1);
    EXPECT_EQ(b.material, 100);
    EXPECT_EQ(b.nBlackPieces, 1);
    expectKeysFromScratch(b, "e5d6");
    b.takebackmove();
    EXPECT_EQ(b.halfmoveClock, 5);
    EXPECT_EQ(b.epSquare, D6);
}

// The record holds only this game's plies: index 0 is the first move after
// the set-up, whatever the move number, and nothing before it is popped.
TEST(MakeMoveTest, RecordStartsAtTheSetUp) {
    Board& b = board();
    setFen("4k3/8/8/8/8/8/8/4K2R w K - 300 200");
    EXPECT_EQ(b.gamePly, 199);
    const zt::Snapshot before = zt::Snapshot::of(b);
    b.takebackmove();  // nothing recorded yet: nothing happens
    EXPECT_EQ(zt::Snapshot::of(b).diff(before), "");
    play("h1h2");
    EXPECT_EQ(b.recordCount(), 1);
    EXPECT_EQ(b.gameRecord[0].move.toString(), "h1h2");
    EXPECT_EQ(b.halfmoveClock, 301);
    b.takebackmove();
    EXPECT_EQ(zt::Snapshot::of(b).diff(before), "");  // the clock above 255 comes back whole
    b.takebackmove();
    EXPECT_EQ(zt::Snapshot::of(b).diff(before), "");
}

TEST(MakeMoveTest, MakeSaveMovePlaysOnlyGeneratedLegalMoves) {
    Board& b = board();
    setFen("4k3/4p3/8/8/8/8/4R3/4K2r w - - 0 1");  // the rook e2 is free, the king in check
    const zt::Snapshot before = zt::Snapshot::of(b);
    EXPECT_FALSE(b.makeSaveMove(Move::make(E2, E5, ROOK)));  // leaves the king in check
    EXPECT_FALSE(b.makeSaveMove(Move::make(E1, E3, KING)));  // not generated
    EXPECT_FALSE(b.makeSaveMove(Move::make(E1, D2, KING, 0, Move::CAP)));  // other word
    EXPECT_EQ(zt::Snapshot::of(b).diff(before), "");
    EXPECT_TRUE(b.makeSaveMove(Move::make(E1, D2, KING)));
    EXPECT_EQ(b.whiteKingSq, D2);
    EXPECT_EQ(b.recordCount(), 1);
}

TEST(MakeMoveTest, SwitchSidePassesAndForgetsTheEnPassantSquare) {
    Board& b = board();
    b.initialize();
    play("e2e4");
    b.switchSide();
    EXPECT_EQ(b.sideToMove, WHITE);
    EXPECT_EQ(b.epSquare, 0);
    // White's moves are listed, and none takes its own pawn "en passant".
    for (int i = 0; i < b.stacks[0].moveCount; ++i)
        EXPECT_FALSE(b.stacks[0].moves[i].has(Move::EP_CAP)) << b.stacks[0].moves[i].toString();
    EXPECT_EQ(b.stacks[0].moveCount, 30);
}

// ---- repetition, dead material, game status ----

// The repetition tests need distinct keys whatever the key tables hold.
class GameStatusTest : public testing::Test {
    zt::KeyTablesFilled keys;
};

struct Status {
    bool inCheck = false, mate = false, remis = false;
    RemisEnum kind = RemisEnum(-1);
};
Status status() {
    Status s;
    board().gen(0, true);
    board().getGameStatus(0, s.inCheck, s.mate, s.remis, s.kind);
    return s;
}

TEST_F(GameStatusTest, ThreefoldRepetitionNotTwofold) {
    Board& b = board();
    b.initialize();
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (const char* m : cycle) play(m);
    EXPECT_EQ(b.repititions(), 1);
    EXPECT_FALSE(status().remis);
    for (const char* m : cycle) play(m);
    EXPECT_EQ(b.repititions(), 2);
    Status s = status();
    EXPECT_TRUE(s.remis);
    EXPECT_EQ(s.kind, REPETITION);
    // A pawn move ends the reversible run: earlier positions no longer count.
    play("e2e4");
    EXPECT_EQ(b.repititions(), 0);
}

TEST_F(GameStatusTest, RepetitionLooksOnlyAtPliesSinceTheSetUp) {
    Board& b = board();
    // A long game left stale keys in the record; the set-up must not see them.
    b.initialize();
    for (int i = 0; i < 3; ++i)
        for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) play(m);
    setFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 90 41");
    EXPECT_EQ(b.repititions(), 0);
    EXPECT_FALSE(status().remis);
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) play(m);
    EXPECT_EQ(b.repititions(), 1);
    EXPECT_FALSE(status().remis);
}

TEST_F(GameStatusTest, MaterialDraws) {
    struct Case {
        const char* fen;
        bool draw;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},
        {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", true},
        {"4kn2/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4kb2/8/8/8/8/8/8/4K3 w - - 0 1", true},
        // Two knights cannot force mate, but a mate can still arise: the game goes on.
        {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", false},
        {"3nkn2/8/8/8/8/8/8/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/3BKN2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"4kn2/8/8/8/8/8/8/4KN2 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", false},
        {"3bkb2/8/8/8/8/8/8/4K3 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        setFen(c.fen);
        EXPECT_EQ(board().materialRemis(), c.draw) << c.fen;
        Status s = status();
        EXPECT_EQ(s.remis, c.draw) << c.fen;
        if (c.draw) {
            EXPECT_EQ(s.kind, MATERIAL) << c.fen;
        }
    }
}

TEST_F(GameStatusTest, MateStalemateAndFiftyMoves) {
    setFen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    Status s = status();
    EXPECT_TRUE(s.inCheck);
    EXPECT_TRUE(s.mate);
    EXPECT_FALSE(s.remis);

    setFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    s = status();
    EXPECT_FALSE(s.inCheck);
    EXPECT_FALSE(s.mate);
    EXPECT_TRUE(s.remis);
    EXPECT_EQ(s.kind, STALEMATE);

    setFen("4k3/8/8/8/8/8/4P3/R3K3 w - - 100 80");
    s = status();
    EXPECT_TRUE(s.remis);
    EXPECT_EQ(s.kind, FIFTY_MOVES);
    setFen("4k3/8/8/8/8/8/4P3/R3K3 w - - 99 80");
    EXPECT_FALSE(status().remis);
    // Mate on the hundredth ply is still mate.
    setFen("R5k1/5ppp/8/8/8/8/8/4K3 b - - 100 80");
    s = status();
    EXPECT_TRUE(s.mate);
    EXPECT_FALSE(s.remis);
    // In check with a way out: no result.
    setFen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1");
    s = status();
    EXPECT_TRUE(s.inCheck);
    EXPECT_FALSE(s.mate || s.remis);
}

TEST_F(GameStatusTest, ControllerStatusWord) {
    Controller& c = Controller::controller;
    const int saved = c.status;
    struct Case {
        const char* fen;
        int set, clear;
    };
    using C = Controller;
    const Case cases[] = {
        // Black mated (white won), white mated, stalemate, check only.
        {"R5k1/5ppp/8/8/8/8/8/4K3 b - - 0 1", C::GAMOV | C::WWON | C::CHECK, C::WTM | C::REM},
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
         C::GAMOV | C::WTM | C::CHECK, C::WWON | C::REM},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", C::GAMOV | C::REM, C::CHECK | C::WTM},
        {"4k3/8/8/8/8/8/4r3/R3K3 w - - 0 1", C::CHECK | C::WTM, C::GAMOV | C::REM},
    };
    for (const Case& k : cases) {
        setFen(k.fen);
        c.status = C::WAIT_MV;
        c.board->gen(0, true);
        c.updateStatus();
        EXPECT_EQ(c.status & k.set, k.set) << k.fen;
        EXPECT_EQ(c.status & k.clear, 0) << k.fen;
    }
    c.status = saved;
}

}  // namespace
