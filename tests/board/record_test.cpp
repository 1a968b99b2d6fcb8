// The game record: side switches as passes, whole long games, the rule
// questions that read it, and the board's consistency check.
#include <gtest/gtest.h>

#include "../movegen/board_test_util.h"

namespace {

using zt::board;
using zt::play;
using zt::setFen;

void playAll(std::initializer_list<const char*> moves) {
    for (const char* m : moves) play(m);
}

// A take-back after a switch undoes the switch, never the move before it as
// if the other side had made it.
TEST(SwitchSideTest, TakeBackUndoesTheSwitchFirst) {
    Board& b = board();
    setFen("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    play("h1h7");
    const zt::Snapshot afterMove = zt::Snapshot::of(b);
    ASSERT_TRUE(b.switchSide());
    EXPECT_EQ(b.sideToMove, WHITE);
    EXPECT_EQ(b.recordCount(), 2);
    EXPECT_TRUE(b.gameRecord[1].move.isNull());
    EXPECT_EQ(b.consistencyError(), nullptr);
    b.takebackmove();
    EXPECT_EQ(zt::Snapshot::of(b).diff(afterMove), "");
    b.takebackmove();
    EXPECT_EQ(b.wRooks, BBTables::bbmask[H1]);
    EXPECT_EQ(b.bRooks, 0u);
    EXPECT_EQ(b.sideToMove, WHITE);
}

TEST(SwitchSideTest, TwoSwitchesInARowLeaveNoTrace) {
    Board& b = board();
    b.initialize();
    play("e2e4");
    const zt::Snapshot before = zt::Snapshot::of(b);
    ASSERT_TRUE(b.switchSide());
    ASSERT_TRUE(b.switchSide());
    EXPECT_EQ(zt::Snapshot::of(b).diff(before), "");
    EXPECT_EQ(b.recordCount(), 1);
    EXPECT_EQ(b.epSquare, E3);  // the pair gives the en-passant chance back
    // A switch, a move of the other side, a switch: two passes stay recorded.
    ASSERT_TRUE(b.switchSide());
    play("d2d4");
    ASSERT_TRUE(b.switchSide());
    EXPECT_EQ(b.recordCount(), 4);
    EXPECT_EQ(b.sideToMove, WHITE);
    while (b.recordCount() > 0) b.takebackmove();
    EXPECT_EQ(b.wPawns, BBTables::rankmask[6]);
    EXPECT_EQ(b.consistencyError(), nullptr);
}

TEST(SwitchSideTest, RefusedInCheck) {
    Board& b = board();
    setFen("4k3/8/8/8/8/8/8/4K2r w - - 0 1");
    const zt::Snapshot before = zt::Snapshot::of(b);
    EXPECT_FALSE(b.switchSide());
    EXPECT_EQ(zt::Snapshot::of(b).diff(before), "");
}

// Knight moves there and back: a reversible game of any length.
void shuffle(Board& b, int plies) {
    static const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < plies; ++i) {
        b.ensureRecordRoom();
        play(cycle[i % 4]);
    }
}

TEST(GameRecordTest, LongGamesUnwindToTheStart) {
    Board& b = board();
    for (int plies : {258, 700, 3001}) {
        b.initialize();
        const zt::Snapshot start = zt::Snapshot::of(b);
        shuffle(b, plies);
        EXPECT_EQ(b.gamePly, plies);
        for (int i = 0; i < plies; ++i) b.takebackmove();
        EXPECT_EQ(b.gamePly, 0) << plies;
        EXPECT_EQ(zt::Snapshot::of(b).diff(start), "") << plies;
    }
}

TEST(GameRecordTest, BeyondAnyLegalGameTheOldestPliesGo) {
    Board& b = board();
    b.initialize();
    shuffle(b, MAX_GAME_PLY + 4);
    EXPECT_LE(b.recordCount(), MAX_GAME_PLY);
    EXPECT_GT(b.recordCount(), MAX_GAME_PLY / 2);
    EXPECT_EQ(b.gamePly, MAX_GAME_PLY + 4);
    // A search still has its full depth above the game.
    for (int i = 0; i < MAX_PLY; ++i) b.makemove(Move());
    EXPECT_LE(b.recordCount(), GAME_RECORD_SIZE);
    while (b.recordCount() > 0) b.takebackmove();
    EXPECT_EQ(b.consistencyError(), nullptr);
}

// ---- repetition by castling rights and en-passant chance ----

class RepetitionTest : public testing::Test {
    zt::KeyTablesFilled keys;

  protected:
    bool drawn() {
        Board& b = board();
        b.gen(0, true);
        bool check, mate, remis;
        RemisEnum kind = STALEMATE;
        b.getGameStatus(0, check, mate, remis, kind);
        return remis && kind == REPETITION;
    }
};

TEST_F(RepetitionTest, LostCastlingRightsMakeANewPosition) {
    Board& b = board();
    b.initialize();
    playAll({"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8", "e1e2", "e8e7", "e2e1", "e7e8"});
    // After 1.e4 e5 the same pieces stood there with all rights: only twice without.
    EXPECT_EQ(b.repititions(), 1);
    EXPECT_FALSE(drawn());
    playAll({"e1e2", "e8e7"});
    EXPECT_EQ(b.repititions(), 2);
    EXPECT_TRUE(drawn());
}

TEST_F(RepetitionTest, AnEnPassantChanceMakesANewPosition) {
    Board& b = board();
    // Black's double step gives white the capture e5xd6 once.
    setFen("4k1n1/3p4/8/4P3/8/8/8/4K1N1 b - - 0 1");
    play("d7d5");
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    for (const char* m : cycle) play(m);
    for (const char* m : cycle) play(m);
    EXPECT_EQ(b.repititions(), 1);
    EXPECT_FALSE(drawn());
    for (const char* m : cycle) play(m);
    EXPECT_TRUE(drawn());
    // Without a pawn to take, the double step leaves the same position.
    setFen("4k1n1/3p4/8/8/4P3/8/8/4K1N1 b - - 0 1");
    play("d7d5");
    for (const char* m : cycle) play(m);
    for (const char* m : cycle) play(m);
    EXPECT_EQ(b.repititions(), 2);
    EXPECT_TRUE(drawn());
}

// ---- the consistency check ----

TEST(ConsistencyTest, FindsEveryKindOfCorruption) {
    Board& b = board();
    setFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    ASSERT_EQ(b.consistencyError(), nullptr);
    struct Case {
        const char* what;
        void (*corrupt)(Board&);
    };
    const Case cases[] = {
        {"rotated set", [](Board& x) { x.wPiec90C ^= 1; }},
        {"diagonal set", [](Board& x) { x.bPiec45AC ^= 1ull << 40; }},
        {"piece set", [](Board& x) { x.wKnights ^= BBTables::bbmask[A4]; }},
        {"king square", [](Board& x) { x.whiteKingSq = F1; }},
        {"count", [](Board& x) { ++x.blackCount[ROOK]; }},
        {"material", [](Board& x) { x.material += 1; }},
        {"piece-set mask", [](Board& x) { x.whitePieceSet ^= 16; }},
        {"z1", [](Board& x) { x.z1 ^= 1; }},
        {"zp2", [](Board& x) { x.zp2 ^= 4; }},
        {"en passant", [](Board& x) { x.epSquare = E3; }},
        {"side", [](Board& x) { x.sideToMove = NOCOLOR; }},
    };
    for (const Case& c : cases) {
        const zt::Snapshot saved = zt::Snapshot::of(b);
        c.corrupt(b);
        EXPECT_NE(b.consistencyError(), nullptr) << c.what;
        setFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
        ASSERT_EQ(zt::Snapshot::of(b).diff(saved), "");
    }
}

#ifdef ZELK_CHECK_BOARD
TEST(ConsistencyDeathTest, AMoveOnACorruptBoardAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Board& b = board();
    b.initialize();
    b.gen(0, true);
    const Move m = b.stacks[0].moves[0];
    EXPECT_DEATH(
        {
            b.material += 7;
            b.makemove(m);
        },
        "Board check failed after makemove: material");
}
#endif

}  // namespace
