// The entry of the search: set-up, pondering, iterative deepening, summary.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <iterator>
#include <utility>

#include "board/board.h"
#include "board/hash.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "eval/eval.h"
#include "search/search.h"
#include "search/ttcontract.h"

namespace {

// The root window around the last score, and the widest step before a side opens.
constexpr int ASPIRATION_WINDOW = 45;
constexpr int ASPIRATION_MAX = 720;
constexpr int ASPIRATION_TRIES = 6;

// The console in console mode; the log file (or nothing) in XBoard mode.
std::ostream* summaryStream() {
    if (GlobalGameOptions::getHandle()->xboardMode != 1) return &out;
    return out.toFile() ? &out.logFile : nullptr;
}

}  // namespace

int Search::go(long timeMs, int& depthReached, bool ponder, int maxDepth,
               const std::vector<Move>* epdMoves, long& solvedTime, bool bestMoveList) {
    Board& b = *board;
    nodes = qnodes = betaCutoffs = firstMoveCutoffs = ttHits = 0;
    mateThreatExt = checkExt = exchangeExt = pawnExt = singleReplyExt = futilityPrunes = 0;
    timeChecks = 0;
    Eval::evalObject.lazyExits = 0;
    if (timeMs <= 5999) nodeMask = 16383;
    // A short budget is checked often enough to end within a fraction of it.
    if (timeMs < 1000) nodeMask = 1023;
    std::memset(b.historyTable, 0, sizeof b.historyTable);
    std::fill_n(contHistory.get(), CONT_SIZE, int16_t(0));
    std::fill_n(corrHistory.get(), 2 * CORR_ENTRIES, 0);
    for (auto& row : counterMoves) std::fill(std::begin(row), std::end(row), Move());
    ttAge = b.irreversibleCount;
    for (MoveStack& s : b.stacks) s.killer1 = s.killer2 = Move();
    const int depthLimit = std::min({maxDepth, 50, depthCap});
    selDepth = 0;
    rootMoveNumber = 0;
    rootMove = Move();

    bool ponderPlayed = false;
    if (ponder) {
        std::ostream* os = summaryStream();
        if (hasPonderMove) {
            if (os) *os << "Pondering on " << ponderMove.toString() << std::endl;
            ponderPlayed = playIfLegal(ponderMove);
        } else if (os) {
            *os << "Pondering (no move!)" << std::endl;
        }
    }
    // Game plus search must fit the game record; the search alone its stacks.
    const int recordRoom = int(std::size(b.gameRecord)) - 16 - b.recordCount();
    plyLimit = std::clamp(recordRoom, 1, int(MAX_SEARCH_PLY));

    pondering = ponder;
    noOutput = !GlobalGameOptions::getHandle()->post;
    stop = false;
    startTime = monotonic_ms();
    startMicros = monotonic_us();
    timeLimit = double(timeMs) / 1000.0;
    timeman.start(Features::is(Features::TIME_MGMT) && !ponder ? nextSoftMs : 0);
    nextSoftMs = 0;
    resetPV();
    evalAt[0] = -MATE;  // the root's own evaluation is not taken

    const int score = iter_deep(depthLimit, epdMoves, solvedTime, bestMoveList);
    if (ponderPlayed) b.takebackmove();
    depthReached = iterDepth;
    if (ponder) return score;

    dumpStatistics();
    if (std::ostream* os = summaryStream())
        *os << "SCORE               = " << score << ", MOVE = " << pv[0][0].move.toString()
            << " (PONDER-MOVE = " << (hasPonderMove ? ponderMove.toString() : std::string("---"))
            << ")" << std::endl;
    return score;
}

int Search::iter_deep(int maxDepth, const std::vector<Move>* epdMoves, long& solvedTime,
                      bool bestMoveList) {
    Board& b = *board;
    rootAlpha = -MATE;
    rootBeta = MATE;
    lastPrintedScore = MATE;
    const int64_t start = monotonic_ms();
    solvedTime = -1;
    std::fill(std::begin(rootNodes), std::end(rootNodes), 0);
    iterDepth = 1;
    int last = 0;

    // Whatever interrupts the search, the best move is a legal move of this
    // position: the previous best move when it still is one, else the first.
    const Move fallback = firstLegalRootMove();
    rootMoveTotal = countLegalRootMoves();
    const int otherLines = std::min(multiPv, std::min(rootMoveTotal, int(MAX_MULTIPV))) - 1;
    pvSlot = 0;
    excludedCount = 0;
    for (int k = 0; k < MAX_MULTIPV; ++k) lines[k].valid = false;
    if (fallback.isNull()) {
        pv[0][0] = {Move(), PV_END};
        pvLength[0] = 0;
        if (!pondering) {
            ponderMove = Move();
            hasPonderMove = false;
        }
        return b.inCheck() ? -MATE : 0;
    }
    {
        const Move prev = pv[0][0].move;
        bool keep = false;
        if (!prev.isNull()) {
            MoveStack saved = b.stacks[0];
            keep = playIfLegal(prev);
            if (keep) b.takebackmove();
            b.stacks[0] = saved;
        }
        if (!keep) pv[0][0].move = fallback;
    }

    while (iterDepth <= maxDepth) {
        int s =
            rootSearch(rootAlpha, rootBeta, iterDepth, epdMoves, solvedTime, bestMoveList, start);
        updateEpdTime(solvedTime, start, epdMoves, bestMoveList);
        if (stop) break;
        const bool failedLow = s <= rootAlpha;
        if ((s <= rootAlpha || s >= rootBeta) && Features::is(Features::ASPIRATION)) {
            // The failing side of the window moves out step by step (the other
            // stays, so that the window only grows): most fails are small, and
            // a side opened at once costs the whole depth again.
            int delta = ASPIRATION_WINDOW;
            for (int tries = 0; s <= rootAlpha || s >= rootBeta; ++tries) {
                // A side already open has nothing left to widen.
                if ((s <= rootAlpha && rootAlpha == -MATE) || (s >= rootBeta && rootBeta == MATE))
                    break;
                delta *= 2;
                const bool wide = delta > ASPIRATION_MAX;
                if (s <= rootAlpha) {
                    dump_pc_san(iterDepth, s, false, true, false);
                    rootAlpha = wide || s - delta <= -TT_MATE_BOUND ? -MATE : s - delta;
                    // A mate is settled against its own bound: the table keeps
                    // mate bounds clamped, which a wide window would take as a score.
                    if (s < -TT_MATE_BOUND) rootBeta = s + 1;
                } else {
                    dump_pc_san(iterDepth, s, false, false, true);
                    rootBeta = wide || s + delta >= TT_MATE_BOUND ? MATE : s + delta;
                    if (s > TT_MATE_BOUND) rootAlpha = s - 1;
                }
                // The mate windows may narrow again: after a few tries, the full one.
                if (tries >= ASPIRATION_TRIES) {
                    rootAlpha = -MATE;
                    rootBeta = MATE;
                }
                s = rootSearch(rootAlpha, rootBeta, iterDepth, epdMoves, solvedTime, bestMoveList,
                               start);
                if (stop) break;
            }
        } else if (s <= rootAlpha || s >= rootBeta) {
            // The re-search window becomes the root window, so the root tests
            // its moves against it.
            if (s <= rootAlpha) {
                dump_pc_san(iterDepth, s, false, true, false);
                rootAlpha = -MATE;
                rootBeta = s + 1;
            } else {
                dump_pc_san(iterDepth, s, false, false, true);
                rootAlpha = s - 1;
                rootBeta = MATE;
            }
            s = rootSearch(rootAlpha, rootBeta, iterDepth, epdMoves, solvedTime, bestMoveList,
                           start);
            if (!stop && (s <= rootAlpha || s >= rootBeta)) {
                rootAlpha = -MATE;
                rootBeta = MATE;
                s = rootSearch(rootAlpha, rootBeta, iterDepth, epdMoves, solvedTime, bestMoveList,
                               start);
            }
        }
        updateEpdTime(solvedTime, start, epdMoves, bestMoveList);
        if (stop) break;
        if (otherLines > 0) {
            // The best line is complete: the next best ones follow, then all are reported.
            last = s;
            storeLine(0, s);
            searchOtherLines(otherLines + 1, epdMoves, solvedTime, bestMoveList, start);
            restoreLine(0);
            if (stop) break;
            s = last = lines[0].score;
            rootAlpha = s - ASPIRATION_WINDOW;
            rootBeta = s + ASPIRATION_WINDOW;
            ++iterDepth;
            if (iterDepth <= maxDepth && !continueDeepening(s, failedLow)) break;
            continue;
        }
        if (s > TT_MATE_BOUND && MATE - s < iterDepth) {
            dump_pc_san(iterDepth, s, true, false, false);
            last = s;
            break;
        }
        rootAlpha = s - ASPIRATION_WINDOW;
        rootBeta = s + ASPIRATION_WINDOW;
        dump_pc_san(iterDepth, s, true, false, false);
        ++iterDepth;
        last = s;
        if (iterDepth <= maxDepth && !continueDeepening(s, failedLow)) break;
    }

    if (!pondering) {
        ponderMove = pv[0][1].move;
        hasPonderMove = true;
        MoveStack saved = b.stacks[0];
        if (!playIfLegal(pv[0][0].move)) {
            ponderMove = Move();
            hasPonderMove = false;
        } else {
            if (playIfLegal(ponderMove)) {
                b.takebackmove();
            } else {
                ponderMove = Move();
                hasPonderMove = false;
                TTe e = ttProbeEntry(b, 500);
                if (b.hashTable->lookup(e, b.z1) && playIfLegal(Move(e.move))) {
                    b.takebackmove();
                    ponderMove = Move(e.move);
                    hasPonderMove = true;
                }
            }
            b.takebackmove();
        }
        b.stacks[0] = saved;
    }
    updateEpdTime(solvedTime, start, epdMoves, bestMoveList);
    return last;
}

void Search::storeLine(int slot, int score) {
    StoredLine& l = lines[slot];
    l.score = score;
    l.valid = true;
    l.length = pvLength[0];
    for (int i = 0; i < MAX_PLY; ++i) {
        // The end mark is copied before the test, so restoreLine finds it and stops at the same
        // place; what lies behind it is stale.
        l.row[i] = pv[0][i];
        if (pv[0][i].source == PV_END) break;
    }
}

void Search::restoreLine(int slot) {
    const StoredLine& l = lines[slot];
    pvLength[0] = l.length;
    for (int i = 0; i < MAX_PLY; ++i) {
        pv[0][i] = l.row[i];
        if (l.row[i].source == PV_END) break;
    }
}

void Search::searchOtherLines(int count, const std::vector<Move>* epdMoves, long& solvedTime,
                              bool bestMoveList, int64_t start) {
    const int alpha0 = rootAlpha, beta0 = rootBeta;
    for (int k = 1; k < count && !stop; ++k) {
        excludedCount = k;
        excluded[k - 1] = lines[k - 1].row[0].move;
        pvSlot = k;
        const bool known = lines[k].valid && !isExcluded(lines[k].row[0].move);
        // The line's move of the last iteration goes first.
        if (known) restoreLine(k);
        rootAlpha = known ? lines[k].score - ASPIRATION_WINDOW : -MATE;
        rootBeta = known ? lines[k].score + ASPIRATION_WINDOW : MATE;
        int s =
            rootSearch(rootAlpha, rootBeta, iterDepth, epdMoves, solvedTime, bestMoveList, start);
        if (stop) break;
        if (s <= rootAlpha || s >= rootBeta) {
            dump_pc_san(iterDepth, s, false, s <= rootAlpha, s >= rootBeta);
            rootAlpha = -MATE;
            rootBeta = MATE;
            s = rootSearch(rootAlpha, rootBeta, iterDepth, epdMoves, solvedTime, bestMoveList,
                           start);
            if (stop) break;
        }
        storeLine(k, s);
    }
    excludedCount = 0;
    if (!stop) {
        // Separate searches need not agree to the centipawn: the lines go out best
        // first, and the best of them is the move.
        for (int k = 1; k < count; ++k)
            for (int j = k; j > 0 && lines[j].score > lines[j - 1].score; --j)
                std::swap(lines[j], lines[j - 1]);
        for (int k = 0; k < count; ++k) {
            pvSlot = k;
            restoreLine(k);
            dump_pc_san(iterDepth, lines[k].score, true, false, false);
        }
    }
    // A line cut short keeps its last complete result.
    pvSlot = 0;
    rootAlpha = alpha0;
    rootBeta = beta0;
}

bool Search::continueDeepening(int score, bool failedLow) {
    const int64_t elapsed = monotonic_ms() - startTime;
    const auto hard = int64_t(timeLimit * 1000.0);
    // Time already up: the next iteration would stop at its first check. No
    // time at all: the first iteration's move, at once.
    if (!timeman.managing()) return hard > 0 && elapsed <= hard;
    return timeman.nextIteration(elapsed, hard, pv[0][0].move, score, failedLow);
}

// solvedTime is the moment since which the move has been right without a break: right after 200
// ms, wrong after 500 and right again after 900 gives 900.
void Search::updateEpdTime(long& solvedTime, int64_t start, const std::vector<Move>* epdMoves,
                           bool bestMoveList) {
    if (!epdMoves) return;
    // With bestMoveList true the move must be in the list, with false it must be absent from it.
    if (moveInList(pv[0][0].move, *epdMoves) == bestMoveList) {
        if (solvedTime == -1) solvedTime = long(monotonic_ms() - start);
    } else {
        solvedTime = -1;
    }
}
