#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "controller/controller.h"
#include "notation/pgnparse.h"

namespace {

Board& board() { return Board::board; }

int run(const std::string& line) {
    testing::internal::CaptureStdout();
    int code = -1;
    try {
        Controller::controller.command(line);
    } catch (const BadCmdException& e) {
        code = e.code;
    }
    testing::internal::GetCapturedStdout();
    return code;
}

// A game longer than the board's 512-entry record: knights out and back.
std::string longGame(int cycles) {
    std::string text;
    for (int i = 0; i < cycles; ++i)
        text += std::to_string(2 * i + 1) + ". Nf3 Nf6 " + std::to_string(2 * i + 2) + ". Ng1 Ng8 ";
    return text + "1/2-1/2\n";
}

TEST(PgnCommandsTest, SteppingThroughAGameLongerThanTheRecord) {
    const std::string path = testing::TempDir() + "/long.pgn";
    std::ofstream(path) << longGame(150) << "\n1. e4 *\n";
    ASSERT_EQ(run("PGN " + path), -1);
    ASSERT_EQ(Controller::pgnParser->moveList.size(), 600u);
    EXPECT_EQ(board().gamePly, 600);

    ASSERT_EQ(run("pgn n"), -1);
    const uint32_t start = board().z1;
    std::vector<uint32_t> keys{start};
    for (int i = 0; i < 600; ++i) {
        run("pgn +");
        keys.push_back(board().z1);
    }
    EXPECT_EQ(Controller::controller.pgnMoveIndex, 600);
    EXPECT_EQ(board().gamePly, 600);
    run("pgn +");  // at the end: nothing more
    EXPECT_EQ(board().gamePly, 600);
    // Back to the start, past the part of the game the record no longer holds.
    for (int i = 599; i >= 0; --i) {
        run("pgn -");
        ASSERT_EQ(board().z1, keys[i]) << "after stepping back to " << i;
        ASSERT_EQ(board().gamePly, i);
    }
    run("pgn -");
    EXPECT_EQ(Controller::controller.pgnMoveIndex, 0);

    // The next game steps from its own start, whatever the last one left.
    ASSERT_EQ(run("PGNnext"), -1);
    run("pgn +");
    EXPECT_EQ(board().gamePly, 1);
    EXPECT_EQ(board().sideToMove, BLACK);
    EXPECT_EQ(Controller::controller.pgnMoveIndex, 1);
}

}  // namespace
