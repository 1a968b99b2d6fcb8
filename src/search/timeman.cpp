// How long one move may think under a clock, and when to stop deepening.
#include "search/timeman.h"

#include <algorithm>

namespace {

// Without a control ahead the clock is spread as if this many moves were
// left: the share shrinks with the clock, so the game never runs dry.
constexpr int SUDDEN_DEATH_MOVES = 32;
// Control periods longer than this are planned as this long.
constexpr int MAX_MOVES_TO_GO = 40;
// The moves ahead whose front-end delay the clock keeps in reserve.
constexpr int RESERVE_MOVES = 20;

}  // namespace

int64_t TimeManager::reserve(int64_t incMs, int movesToGo, int64_t overheadMs) {
    // The front end's delay for this move and the next, and for every move
    // up to the horizon that the increment does not pay for.
    const int64_t o = std::max<int64_t>(0, overheadMs);
    const int horizon = movesToGo > 0 ? std::min(movesToGo, RESERVE_MOVES) : RESERVE_MOVES;
    return 2 * o + std::max<int64_t>(0, o - std::max<int64_t>(0, incMs)) * horizon;
}

TimeManager::Plan TimeManager::plan(int64_t clockMs, int64_t incMs, int movesToGo,
                                    int64_t overheadMs) {
    const int64_t avail = std::max<int64_t>(0, clockMs - reserve(incMs, movesToGo, overheadMs));
    const int64_t inc = std::max<int64_t>(0, incMs);
    // One move more than the control asks for: the last move before it keeps a reserve.
    const int moves = movesToGo > 0 ? std::min(movesToGo, MAX_MOVES_TO_GO) + 1 : SUDDEN_DEATH_MOVES;
    Plan p;
    // The increment comes back after the move, but it is no time to plan with
    // now: even a move cut at the hard limit leaves two fifths of the clock.
    // Towards a control, some over the even share: moves that settle early
    // leave time unspent, and the clock at the control showed about a seventh
    // of it left over. Without one the clock has no refill to spend into.
    const int64_t share = movesToGo > 0 ? avail / moves * 23 / 20 : avail / moves;
    p.softMs = std::min(share + inc * 3 / 4, avail * 2 / 5);
    p.hardMs = std::min(p.softMs * 3, std::max(avail * 3 / 5, p.softMs));
    return p;
}

void TimeManager::start(int64_t soft) {
    softMs = target = std::max<int64_t>(0, soft);
    lastEnd = lastLength = length = 0;
    lastBest = Move();
    lastScore = 0;
    stableIterations = 0;
    changes = 0;
    iterations = 0;
}

bool TimeManager::nextIteration(int64_t elapsedMs, int64_t hardMs, Move best, int score,
                                bool failedLow) {
    ++iterations;
    lastLength = length;
    length = std::max<int64_t>(0, elapsedMs - lastEnd);
    lastEnd = elapsedMs;
    const bool changed = iterations > 1 && !best.sameAs(lastBest);
    changes = changes / 2 + (changed ? 1 : 0);
    stableIterations = changed ? 0 : stableIterations + 1;
    const bool dropped = iterations > 1 && score < lastScore - 30;
    lastBest = best;
    lastScore = score;

    // A best move that keeps changing, or a root that failed low, is worth
    // more time; one that has stood for several iterations, less.
    double factor = 1.0 + 0.5 * changes;
    if (stableIterations >= 8)
        factor *= 0.7;
    else if (stableIterations >= 4)
        factor *= 0.85;
    if (failedLow)
        factor *= 1.5;
    else if (dropped)
        factor *= 1.2;
    factor = std::clamp(factor, 0.4, 2.5);
    target = std::min<int64_t>(int64_t(double(softMs) * factor), hardMs);
    if (elapsedMs >= target) return false;

    // The next iteration takes about as much longer than this one as this one
    // took longer than the one before.
    double growth = 2.0;
    if (lastLength > 0 && length > 0)
        growth = std::clamp(double(length) / double(lastLength), 1.5, 4.0);
    const int64_t predicted = int64_t(double(std::max<int64_t>(length, 1)) * growth);
    // One that would be cut at the hard limit is wasted; one that would end
    // far past the target is not worth starting either.
    if (elapsedMs + predicted > hardMs) return false;
    return elapsedMs + predicted / 2 <= target;
}
