#pragma once
#include <cstdint>

#include "board/move.h"

// The time of one move under a clock: how much to plan for (a soft target,
// checked between iterations) and where the search must stop (the hard
// limit), and the decision whether another iteration is worth starting.
class TimeManager {
  public:
    // The soft target and the hard limit of one move, in ms from its start.
    struct Plan {
        int64_t softMs = 0;
        int64_t hardMs = 0;
    };

    // The plan for a clock of clockMs with incMs added per move and movesToGo
    // moves to the next control (0: the rest of the game). overheadMs is
    // what the front end's delay costs per move; it is never planned for.
    static Plan plan(int64_t clockMs, int64_t incMs, int movesToGo, int64_t overheadMs);
    // What the clock keeps for the front end's delay on the moves ahead: no
    // plan touches it, so even the last moves of a sudden death get played.
    static int64_t reserve(int64_t incMs, int movesToGo, int64_t overheadMs);

    // A new search: softMs 0 means no soft target (the hard limit alone).
    void start(int64_t softMs);
    // A new soft target for the running search (a ponder search becoming a timed one).
    void retarget(int64_t soft) { softMs = target = soft; }
    bool managing() const { return softMs > 0; }

    // After a completed iteration at elapsedMs of the search: its best move,
    // its score and whether the root failed low on the way. Returns whether
    // the next iteration should start, given the hard limit.
    bool nextIteration(int64_t elapsedMs, int64_t hardMs, Move best, int score, bool failedLow);

    // The target as scaled by the last decision (for the tests and the log).
    int64_t targetMs() const { return target; }

  private:
    int64_t softMs = 0;
    int64_t target = 0;
    int64_t lastEnd = 0;     // elapsed ms at the end of the previous iteration
    int64_t lastLength = 0;  // how long the previous iteration took
    int64_t length = 0;      // how long the last one took
    Move lastBest;
    int lastScore = 0;
    int stableIterations = 0;  // iterations in a row with the same best move
    double changes = 0;        // best-move changes, halved at each iteration
    int iterations = 0;
};
