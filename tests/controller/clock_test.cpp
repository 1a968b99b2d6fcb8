#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/board.h"
#include "controller/controller.h"
#include "core/options.h"
#include "search/search.h"
#include "search/timeman.h"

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
    // Never more than half of what is left less the reserve for the front end.
    const int64_t reserve =
        TimeManager::reserve(12000, 0, GlobalGameOptions::getHandle()->moveOverhead);
    EXPECT_EQ(ctl().timeBudget(), (8000 - reserve) / 2);
    ctl().clock = 10000;
    EXPECT_EQ(ctl().baseBudget(), 393 + 12000);
}

// The classic budgets stay, but no move plans for time the clock has not
// got: a sudden death's last moves, the move before a control, a short clock.
TEST_F(ClockTest, NoBudgetReachesIntoTheReserve) {
    const int64_t overhead = GlobalGameOptions::getHandle()->moveOverhead;
    for (const char* level : {"level 0 0:05 0", "level 40 0:10 0", "level 0 0:01 0.01"}) {
        run(level);
        run("new");
        for (int64_t clock : {1, 15, 60, 200, 441, 1000, 6000}) {
            for (int left : {1, 2, 40}) {
                ctl().clock = clock;
                ctl().movesLeft = left;
                const int toGo = ctl().movesPerControl == 0 ? 0 : left;
                const int64_t free = std::max<int64_t>(
                    0, clock - TimeManager::reserve(ctl().increment, toGo, overhead));
                EXPECT_GE(ctl().timeBudget(), 0) << level << " clock " << clock;
                EXPECT_LE(ctl().timeBudget(), free / 2) << level << " clock " << clock;
                const TimeManager::Plan p = ctl().timePlan();
                EXPECT_LE(p.hardMs, free) << level << " clock " << clock;
            }
        }
    }
}

TEST_F(ClockTest, FixedTimePerMoveAimsBelowTheLimit) {
    run("st 10");
    ctl().clock = 1;  // the clock plays no part
    EXPECT_EQ(ctl().baseBudget(), 10000);
    EXPECT_LT(ctl().timeBudget(), 10000);
    EXPECT_GE(ctl().timeBudget(), 9700);
}

// Seconds per move with a fraction, as front ends send them; anything else is
// refused and the setting stays.
TEST_F(ClockTest, SetTimeReadsFractionsAndRefusesTheRest) {
    const struct {
        const char* arg;
        int64_t ms;  // 0: refused
    } cases[] = {{"1.5", 1500}, {"0.05", 50}, {"10", 10000}, {" 2 ", 2000},     {"0.0005", 1},
                 {"0.0004", 0}, {"0", 0},     {"-1", 0},     {"abc", 0},        {"1.5x", 0},
                 {"1e3", 0},    {"", 0},      {".", 0},      {"99999999999", 0}};
    for (const auto& c : cases) {
        run("st 7");
        std::string line = std::string("st ") + c.arg;
        if (c.ms == 0) {
            EXPECT_THROW(ctl().command(line), BadCmdException) << line;
            EXPECT_EQ(ctl().baseTime, 7000) << line;
        } else {
            run(line);
            EXPECT_EQ(ctl().baseTime, c.ms) << line;
            EXPECT_EQ(ctl().timeMode, 0) << line;
        }
    }
}

TEST_F(ClockTest, LevelReadsAFractionalIncrement) {
    run("level 0 1 0.5");
    EXPECT_EQ(ctl().increment, 500);
    run("level 40 1 2");
    EXPECT_EQ(ctl().increment, 2000);
    EXPECT_THROW(ctl().command("level 0 1 -0.5"), BadCmdException);
    EXPECT_EQ(ctl().increment, 2000);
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
