#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "controller/controller.h"
#include "search/search.h"

namespace {

Controller& ctl() { return Controller::controller; }

void run(const std::string& line) {
    testing::internal::CaptureStdout();
    ctl().command(line);
    testing::internal::GetCapturedStdout();
}

// Each test starts a game with the settings it names; the defaults come back after.
class ClockTest : public testing::Test {
  protected:
    void TearDown() override {
        run("level 40 5 0");
        run("new");
    }
};

TEST_F(ClockTest, TimeControlBudgets) {
    run("level 40 5 0");
    run("new");
    EXPECT_EQ(ctl().clock, 300000);
    EXPECT_EQ(ctl().movesLeft, 40);
    EXPECT_EQ(ctl().baseBudget(), 8079);  // (300000 - 6200) / 40 * 110 %
    EXPECT_EQ(ctl().timeBudget(), 8079);

    run("level 0 5 0");
    run("new");
    EXPECT_EQ(ctl().baseBudget(), 6000);  // 300000^2 / (300000 * 50)
}

TEST_F(ClockTest, ShortClockCountsSeventyPercentOfTheIncrementAndCaps) {
    run("level 0 5 12");
    ctl().clock = 8000;
    EXPECT_EQ(ctl().baseBudget(), 315 + 8400);
    // Never more than half of what is left, less a margin.
    EXPECT_EQ(ctl().timeBudget(), (8000 - Controller::CLOCK_MARGIN) / 2);
    ctl().clock = 10000;
    EXPECT_EQ(ctl().baseBudget(), 393 + 12000);
}

TEST_F(ClockTest, FixedTimePerMoveAimsBelowTheLimit) {
    run("st 10");
    ctl().clock = 1;  // the clock plays no part
    EXPECT_EQ(ctl().baseBudget(), 10000);
    EXPECT_LT(ctl().timeBudget(), 10000);
    EXPECT_GE(ctl().timeBudget(), 9700);
}

TEST_F(ClockTest, NoDivisionByZeroMovesLeft) {
    run("level 40 5 0");
    ctl().movesLeft = 0;
    EXPECT_EQ(ctl().baseBudget(), (300000 - 6200) / 40 * 110 / 100);
}

TEST_F(ClockTest, ConsoleAddsTheIncrementAfterTheEngineMove) {
    run("level 0 0:01 2");
    run("new");
    run("time 1");  // 10 ms left: a search of 1 ms
    ctl().search->pollInput = false;
    run("go");
    ctl().search->pollInput = true;
    EXPECT_EQ(Board::board.recordCount(), 1);
    // 10 ms, less the search (one time check, slow in checked builds), plus 2 s.
    EXPECT_GT(ctl().clock, 1000);
    EXPECT_LE(ctl().clock, 2010);
}

}  // namespace
