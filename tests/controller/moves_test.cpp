/*
 * Drives the controller with console lines and checks what they do to the board, the status flags
 * and the clock. The run() helper turns a line into a result code, and state() takes a snapshot,
 * so that a refused command or a fully undone game can be compared with what stood before it.
 * Controller and board are single shared objects that keep their contents from one test to the
 * next, so a test starts with "new" or "sb" before it relies on a position.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "board/board.h"
#include "controller/controller.h"

namespace {

Controller& ctl() { return Controller::controller; }
Board& board() { return Board::board; }

const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Runs a console line; the code of the failure, or -1.
int run(const std::string& line, std::string* message = nullptr) {
    // Only BadCmdException becomes a code. The message is written on failure alone, so after an
    // accepted line the caller's string keeps its old value.
    try {
        ctl().command(line);
    } catch (const BadCmdException& e) {
        if (message) *message = e.message;
        return e.code;
    }
    return -1;
}

Move lastPlayed() {
    // gameRecord is indexed from recordBase, not from the start of the game: with gamePly equal to
    // recordBase + 1 the last move is entry 0. The count is tested first because an empty record
    // has no last entry.
    return board().recordCount() > 0
               ? board().gameRecord[board().gamePly - board().recordBase - 1].move
               : Move();
}

// The defaulted comparison covers each field, so a field added here is compared at once. The
// resign counter is not part of it; SetBoard checks that one separately.
struct State {
    uint32_t z1;
    int ply, status, side, listed;
    int64_t clock;
    bool operator==(const State&) const = default;
};
State state() {
    return {
        board().z1, board().gamePly, ctl().status, board().sideToMove, board().stacks[0].moveCount,
        ctl().clock};
}

TEST(MovesCommandTest, MoveCommands) {
    struct Case {
        const char* fen;
        const char* line;
        int code;             // -1: the move is played
        const char* message;  // for a failure
        const char* played;   // coordinate form of the move played
    };
    const char* promo = "8/4P3/8/8/8/8/k7/4K3 w - - 0 1";
    // The knight on e2 shields the king on e1 from the rook on e7, while the knight on b1 may go
    // to c3. "m e2c3" therefore fails with code 5, but "M Nec3" with code 2: notation that fits no
    // legal move is reported as a syntax error.
    const char* pinned = "4k3/4r3/8/8/8/8/4N3/1N2K3 w - - 0 1";
    const Case cases[] = {
        {kStart, "m e2e4", -1, "", "e2e4"},
        {kStart, "m e2e4xyz", -1, "", "e2e4"},
        {kStart, "m g1f3q", -1, "", "g1f3"},
        {kStart, "m e2e5", 5, "Illegal move.", ""},
        {kStart, "m e2", 2, "Illegal syntax", ""},
        {kStart, "m", 2, "Illegal syntax", ""},
        {kStart, "m i2i4", 2, "Illegal syntax", ""},
        {kStart, "m e2e9", 2, "Illegal syntax", ""},
        {kStart, "m E2E4", 2, "Illegal syntax", ""},
        {promo, "m e7e8q", -1, "", "e7e8q"},
        {promo, "m e7e8Q", -1, "", "e7e8q"},
        {promo, "m e7e8N", -1, "", "e7e8n"},
        {promo, "m e7e8b", -1, "", "e7e8b"},
        {promo, "m e7e8r", -1, "", "e7e8r"},
        {promo, "m e7e8", -1, "", "e7e8q"},   // no letter: a queen
        {promo, "m e7e8x", -1, "", "e7e8q"},  // unknown letter: a queen
        {pinned, "m e2c3", 5, "Illegal move -- would be check!", ""},
        {pinned, "m b1c3", -1, "", "b1c3"},
        {kStart, "M Nf3", -1, "", "g1f3"},
        {kStart, "M e4", -1, "", "e2e4"},
        {kStart, "M Nf6", 2, "Illegal syntax", ""},
        {kStart, "M", 2, "Illegal syntax", ""},
        {kStart, "M \xff\xfe", 2, "Illegal syntax", ""},
        {promo, "M e8", 2, "Illegal syntax", ""},  // ambiguous
        {pinned, "M Nec3", 2, "Illegal syntax", ""},
    };
    for (const Case& c : cases) {
        // A fresh set-up empties the record, which is why a played move must leave recordCount()
        // at exactly 1 below.
        ASSERT_EQ(run(std::string("sb ") + c.fen), -1);
        State before = state();
        std::string message;
        int code = run(c.line, &message);
        EXPECT_EQ(code, c.code) << c.fen << " " << c.line;
        if (c.code == -1) {
            EXPECT_EQ(lastPlayed().toString(), c.played) << c.line;
            EXPECT_EQ(board().recordCount(), 1);
            // The list and the status follow the new position.
            EXPECT_GT(board().stacks[0].moveCount, 0) << c.line;
            EXPECT_EQ((ctl().status & Controller::WTM) != 0, board().sideToMove == WHITE);
        } else {
            EXPECT_EQ(message, c.message) << c.line;
            EXPECT_TRUE(state() == before) << c.line;
        }
    }
}

TEST(MovesCommandTest, UndoStopsAtTheSetUp) {
    ASSERT_EQ(run("new"), -1);
    State start = state();
    // Undo with an empty record is accepted without an exception and changes nothing.
    EXPECT_EQ(run("undo"), -1);
    EXPECT_TRUE(state() == start);

    // A set-up at move 20 records nothing; only the moves played here come back.
    ASSERT_EQ(run("sb r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 20"), -1);
    State setUp = state();
    EXPECT_EQ(board().recordCount(), 0);
    EXPECT_EQ(run("undo"), -1);
    EXPECT_TRUE(state() == setUp);
    ASSERT_EQ(run("M Bb5"), -1);
    ASSERT_EQ(run("m a7a6"), -1);
    EXPECT_EQ(board().recordCount(), 2);
    EXPECT_EQ(run("undo"), -1);
    EXPECT_EQ(run("undo"), -1);
    // Two undos match the two plies, one entered by "M" and one by "m". The snapshot holds clock
    // and status as well, so these must be back too.
    EXPECT_TRUE(state() == setUp);
    EXPECT_EQ(run("undo"), -1);
    EXPECT_TRUE(state() == setUp);
}

TEST(MovesCommandTest, MateAndTakeBack) {
    ASSERT_EQ(run("new"), -1);
    for (const char* line : {"m f2f3", "M e5", "M g4", "M Qh4#"}) ASSERT_EQ(run(line), -1) << line;
    int s = ctl().status;
    EXPECT_TRUE(s & Controller::GAMOV);
    // Black gives the mate, so GAMOV stands without WWON. WTM is set because the mated side is the
    // one to move.
    EXPECT_FALSE(s & Controller::WWON);
    EXPECT_FALSE(s & Controller::REM);
    EXPECT_TRUE(s & Controller::CHECK);
    EXPECT_TRUE(s & Controller::WTM);
    // A take-back makes the game live again; the position and the list go back.
    EXPECT_EQ(run("undo"), -1);
    EXPECT_FALSE(ctl().status & (Controller::GAMOV | Controller::WWON | Controller::REM));
    EXPECT_FALSE(ctl().status & Controller::CHECK);
    EXPECT_EQ(board().sideToMove, BLACK);
    EXPECT_EQ(run("M Qh4"), -1);
    EXPECT_TRUE(ctl().status & Controller::GAMOV);

    // So does stepping back out of a draw or a resignation.
    ASSERT_EQ(run("sb 7k/5Q2/8/8/8/8/8/K7 w - - 0 1"), -1);
    ASSERT_EQ(run("m f7f6"), -1);
    ASSERT_EQ(run("m h8h7"), -1);
    ASSERT_EQ(run("m f6g5"), -1);  // not stalemate
    ASSERT_EQ(run("m h7h8"), -1);
    // The king on h8 is not in check, but the queen on g6 covers g7, g8 and h7.
    ASSERT_EQ(run("m g5g6"), -1);  // stalemate
    EXPECT_TRUE(ctl().status & Controller::REM);
    EXPECT_EQ(run("undo"), -1);
    EXPECT_FALSE(ctl().status & (Controller::GAMOV | Controller::REM));
    // The flags are written directly, with four moves still in the record. Undo must clear them
    // and also take back h7h8, which is why Black is to move at the end.
    ctl().status = Controller::GAMOV | Controller::RESIGN;
    EXPECT_EQ(run("undo"), -1);
    EXPECT_FALSE(ctl().status & (Controller::GAMOV | Controller::RESIGN));
    EXPECT_EQ(board().sideToMove, BLACK);
}

TEST(MovesCommandTest, SetBoard) {
    ASSERT_EQ(run("new"), -1);
    ASSERT_EQ(run("m e2e4"), -1);
    // Marker values that a successful set-up resets, so a bad line that got halfway through one
    // would show up in the checks below.
    ctl().clock = 1234;
    ctl().resignCount = 2;
    State before = state();

    for (const char* bad : {"sb", "sb nonsense", "sb 8/8/8 w - - 0 1", "sb \"", "sb \"\"",
                            "sb \"no-such-file.fen\"", "setboard rnbqkbnr/pppppppp w"}) {
        // A bad position or file name raises no exception, unlike a bad move; the proof of refusal
        // is the unchanged state.
        EXPECT_EQ(run(bad), -1) << bad;
        EXPECT_TRUE(state() == before) << bad;
        EXPECT_EQ(ctl().resignCount, 2) << bad;
    }

    {
        // The inner block closes the stream, so the text is on disk before "sb" opens the file.
        std::ofstream f("moves_test.fen");
        f << "4k3/8/8/8/8/8/8/R3K3 b Q - 0 1\nignored second line\n";
    }
    EXPECT_EQ(run("sb \"moves_test.fen\""), -1);
    EXPECT_EQ(board().sideToMove, BLACK);
    EXPECT_EQ(board().castleRights, WQ_CASTLE);
    // Compared for equality, not bit by bit: with Black to move no WTM and no leftover flag may be
    // set.
    EXPECT_EQ(ctl().status, Controller::WAIT_MV);
    EXPECT_EQ(ctl().clock, ctl().baseTime);
    EXPECT_EQ(ctl().movesLeft, ctl().movesPerControl);
    EXPECT_EQ(ctl().resignCount, 0);
    EXPECT_EQ(board().stacks[0].moveCount, 5);  // the king's moves

    // A position that is already mate ends the game at once.
    EXPECT_EQ(run("setboard 6k1/5ppp/8/8/8/8/8/R5K1 b - - 0 1"), -1);
    EXPECT_EQ(run("sb 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"), -1);
    EXPECT_EQ(run("M Ra8#"), -1);
    EXPECT_TRUE(ctl().status & Controller::GAMOV);
    EXPECT_TRUE(ctl().status & Controller::WWON);
    EXPECT_EQ(run("sb 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"), -1);
    EXPECT_EQ(ctl().status, Controller::WAIT_MV | Controller::WTM);
}

}  // namespace
