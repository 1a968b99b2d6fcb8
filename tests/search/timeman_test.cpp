#include "search/timeman.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The plan of a move for the clocks front ends give: within the clock, and
// short clocks used rather than thrown away.
TEST(TimeManagerTest, PlansStayInsideTheClock) {
    const struct {
        int64_t clock, inc;
        int toGo;
        int64_t softMin, softMax;
    } cases[] = {
        {5000, 0, 10, 300, 500},      // 10 moves in 5 s: about half a second each
        {60000, 0, 40, 1500, 1700},   // 40 moves in a minute
        {300000, 0, 0, 8000, 10000},  // 5 minutes for the game
        {10000, 100, 0, 330, 400},    // 10 s + 0.1 s
        {1000, 10, 0, 25, 35},        // 1 s + 0.01 s
        {1000, 0, 0, 10, 25},         // 1 s sudden death
        {300, 2000, 0, 1, 130},       // a large increment does not buy time not on the clock
        {3000, 0, 1, 1000, 1500},     // the last move before the control
        {400, 0, 0, 0, 0},            // inside the reserve: the first iteration only
        {0, 0, 0, 0, 0},
    };
    const int64_t overhead = 20;
    for (const auto& c : cases) {
        const std::string what =
            std::to_string(c.clock) + "+" + std::to_string(c.inc) + "/" + std::to_string(c.toGo);
        const TimeManager::Plan p = TimeManager::plan(c.clock, c.inc, c.toGo, overhead);
        EXPECT_GE(p.softMs, c.softMin) << what;
        EXPECT_LE(p.softMs, c.softMax) << what;
        EXPECT_GE(p.hardMs, p.softMs) << what;
        EXPECT_LE(p.hardMs,
                  std::max<int64_t>(0, c.clock - TimeManager::reserve(c.inc, c.toGo, overhead)))
            << what;
    }
    // The reserve covers the front end's delay on the moves the increment does not pay for.
    EXPECT_EQ(TimeManager::reserve(0, 0, 20), 2 * 20 + 20 * 20);
    EXPECT_EQ(TimeManager::reserve(100, 0, 20), 2 * 20);
    EXPECT_EQ(TimeManager::reserve(0, 3, 20), 2 * 20 + 3 * 20);
    EXPECT_EQ(TimeManager::reserve(0, 0, 0), 0);
}

// Iterations whose cumulative time doubles: where does the search stop?
int64_t stopsAt(int64_t soft, int64_t hard, bool changeBest, int failLowAt) {
    TimeManager tm;
    tm.start(soft);
    const Move a(0x1234), b(0x4321);
    int64_t elapsed = 1;
    for (int depth = 1; depth < 40; ++depth, elapsed *= 2) {
        const Move best = changeBest && depth % 2 ? b : a;
        if (!tm.nextIteration(elapsed, hard, best, 0, depth == failLowAt)) return elapsed;
    }
    return -1;
}

TEST(TimeManagerTest, MoreTimeWhenTheBestMoveChangesOrFailsLowLessWhenItStays) {
    const int64_t stable = stopsAt(1000, 3000, false, 0);
    const int64_t changing = stopsAt(1000, 3000, true, 0);
    const int64_t failLow = stopsAt(1000, 3000, false, 10);  // at 512 ms
    EXPECT_GT(stable, 0);
    EXPECT_LT(stable, 1000);
    EXPECT_GT(changing, stable);
    EXPECT_GT(failLow, stable);
    // Nothing goes past the hard limit.
    EXPECT_LE(changing, 3000);
    EXPECT_LE(stopsAt(1000, 600, true, 0), 600);
    // No target: one iteration decided by the hard limit alone is the caller's.
    EXPECT_FALSE(TimeManager().managing());
}

TEST(TimeManagerTest, NoIterationThatWouldBeCutAtTheHardLimit) {
    // 600 ms in, after iterations of 200 and 400 ms, a new best move and a
    // fail low: the target is far ahead, but the next iteration (about 800 ms)
    // would end past a hard limit of 1200 ms.
    for (int64_t hard : {1200, 5000}) {
        TimeManager tm;
        tm.start(1000);
        ASSERT_TRUE(tm.nextIteration(200, hard, Move(1), 0, false));
        EXPECT_EQ(tm.nextIteration(600, hard, Move(2), 0, true), hard == 5000) << hard;
        EXPECT_GE(tm.targetMs(), 1000) << hard;
    }
}

TEST(TimeManagerTest, NoTimeMeansNoSecondIteration) {
    TimeManager tm;
    tm.start(1);
    EXPECT_FALSE(tm.nextIteration(0, 0, Move(1), 0, false));
}

}  // namespace
