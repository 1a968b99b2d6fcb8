// Iterative deepening, the root search and the clock.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "board/board.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "eval/eval.h"
#include "search/hash.h"
#include "search/search.h"
#include "search/ttcontract.h"

namespace {

// The console in console mode; the log file (or nothing) in XBoard mode.
std::ostream* summaryStream() {
    if (GlobalGameOptions::getHandle()->xboardMode != 1) return &out;
    return out.toFile() ? &out.logFile : nullptr;
}

}  // namespace

Move Search::firstLegalRootMove() {
    Board& b = *board;
    MoveStack saved = b.stacks[0];
    b.gen(0, true);
    Move found;
    const int mover = b.sideToMove;
    for (int i = 0; i < b.stacks[0].moveCount && found.isNull(); ++i) {
        const Move m = b.stacks[0].moves[i];
        b.makemove(m);
        if (!b.kingAttacked(mover)) found = m;
        b.takebackmove();
    }
    b.stacks[0] = saved;
    return found;
}

int Search::go(long timeMs, int& depthReached, bool ponder, int maxDepth,
               const std::vector<Move>* epdMoves, long& solvedTime, bool bestMoveList) {
    Board& b = *board;
    nodes = qnodes = betaCutoffs = firstMoveCutoffs = ttHits = 0;
    mateThreatExt = checkExt = exchangeExt = pawnExt = singleReplyExt = futilityPrunes = 0;
    timeChecks = 0;
    Eval::evalObject.lazyExits = 0;
    if (timeMs <= 5999) nodeMask = 16383;
    std::memset(b.historyTable, 0, sizeof b.historyTable);
    ttAge = b.irreversibleCount;
    for (MoveStack& s : b.stacks) s.killer1 = s.killer2 = Move();
    const int depthLimit = std::min(maxDepth, 50);

    bool ponderPlayed = false;
    if (ponder) {
        std::ostream* os = summaryStream();
        if (hasPonderMove) {
            if (os) *os << "Pondering on " << ponderMove.toString() << std::endl;
            ponderPlayed = b.makeSaveMove(ponderMove);
        } else if (os) {
            *os << "Pondering (no move!)" << std::endl;
        }
    }
    // Game plus search must fit the 512-entry record and stacks.
    plyLimit = std::clamp(MAX_PLY - 16 - b.recordCount(), 1, int(MAX_SEARCH_PLY));

    pondering = ponder;
    noOutput = !GlobalGameOptions::getHandle()->post;
    stop = false;
    startTime = monotonic_ms();
    timeLimit = double(timeMs) / 1000.0;
    for (int p = 0; p < MAX_PLY; ++p) {
        pvLength[p] = 0;
        for (int i = 0; i < MAX_PLY; ++i) pv[p][i].source = PV_END;
    }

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
            keep = b.makeSaveMove(prev);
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
        if (s <= rootAlpha || s >= rootBeta) {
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
        if (s > TT_MATE_BOUND && MATE - s < iterDepth) {
            dump_pc_san(iterDepth, s, true, false, false);
            last = s;
            break;
        }
        rootAlpha = s - 45;
        rootBeta = s + 45;
        dump_pc_san(iterDepth, s, true, false, false);
        ++iterDepth;
        last = s;
    }

    if (!pondering) {
        ponderMove = pv[0][1].move;
        hasPonderMove = true;
        MoveStack saved = b.stacks[0];
        if (!b.makeSaveMove(pv[0][0].move)) {
            ponderMove = Move();
            hasPonderMove = false;
        } else {
            if (!ponderMove.isNull() && b.makeSaveMove(ponderMove)) {
                b.takebackmove();
            } else {
                ponderMove = Move();
                hasPonderMove = false;
                TTe e = ttProbeEntry(b, 500);
                if (b.hashTable->lookup(e, b.z1) && e.move && b.makeSaveMove(Move(e.move))) {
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

void Search::updateEpdTime(long& solvedTime, int64_t start, const std::vector<Move>* epdMoves,
                           bool bestMoveList) {
    if (!epdMoves) return;
    if (moveInList(pv[0][0].move, *epdMoves) == bestMoveList) {
        if (solvedTime == -1) solvedTime = long(monotonic_ms() - start);
    } else {
        solvedTime = -1;
    }
}

int Search::rootSearch(int alpha, int beta, int depth, const std::vector<Move>* epdMoves,
                       long& solvedTime, bool bestMoveList, int64_t start) {
    Board& b = *board;
    MoveStack& list = b.stacks[0];
    const bool inCheck = b.inCheck();
    int x = 0;
    if (inCheck) {
        b.genKingEvasions(0);
        if (list.moveCount == 1) {
            ++singleReplyExt;
            x = 12;
        }
    } else {
        b.gen(0, true);
    }
    int perm[MAX_MOVES];
    const int n = list.moveCount;
    for (int i = 0; i < n; ++i) {
        perm[i] = i;
        if (pv[0][0].move.sameAs(list.moves[i])) rootNodes[i] = 100000000;
    }

    int best = alpha, bound = beta, legal = 0;
    bool first = true;
    for (int i = 0; i < n; ++i) {
        int sel = i;
        for (int j = i + 1; j < n; ++j)
            if (rootNodes[perm[j]] > rootNodes[perm[sel]]) sel = j;
        if (sel != i) {
            std::swap(list.moves[i], list.moves[sel]);
            std::swap(list.scores[i], list.scores[sel]);
            std::swap(perm[i], perm[sel]);
        }
        const Move m = list.moves[i];
        const int64_t startNodes = nodes;
        b.makemove(m);
        if (!b.positionLegal()) {
            b.takebackmove();
            continue;
        }
        ++nodes;
        const bool givesCheck = b.inCheck();
        int e = 0;
        if (givesCheck) {
            e = 16;
            ++checkExt;
        }
        if (m.has(Move::PROM)) {
            e |= 6;
            ++pawnExt;
        }
        e += x;
        if (!extensionsOn) e = 0;
        const int d = depth * 16 - 16 + e;
        int v = d >= 16 ? -negascout(-bound, -best, d, 1, false, givesCheck)
                        : -quiescence(1, -bound, -best);
        if (stop) {
            b.takebackmove();
            break;
        }
        if (!first && v > best)
            v = d >= 16 ? -negascout(-rootBeta, -best, d, 1, false, givesCheck)
                        : -quiescence(1, -rootBeta, -best);
        b.takebackmove();
        rootNodes[perm[i]] = nodes - startNodes;
        ++legal;
        if (stop) break;
        if (first && v < rootAlpha) {
            pv[0][0].move = m;
            pvLength[0] = 1;
            return v;
        }
        if (v > best) {
            pv[0][0] = {m, PV_SEARCH};
            const int len = pvLength[1];
            for (int k = 1; k <= len; ++k) pv[0][k] = pv[1][k];
            pvLength[0] = len + 1;
            updateEpdTime(solvedTime, start, epdMoves, bestMoveList);
            if (v >= rootBeta) {
                b.historyTable[m.to()][m.from()] += depth * depth;
                pvLength[0] = 1;
                return v;
            }
            dump_pc_san(iterDepth, v, false, false, false);
            best = v;
        }
        bound = best + 1;
        first = false;
    }
    if (stop) return bound;
    if (legal == 0) {
        pv[0][0] = {Move(), PV_END};
        pvLength[0] = 0;
        return inCheck ? -MATE : 0;
    }
    if (best > rootAlpha) return best;
    pvLength[0] = 1;
    return best;
}

bool Search::time_up() {
    ++timeChecks;
    const int64_t elapsed = monotonic_ms() - startTime;
    if (elapsed >= 1501) {
        const int64_t avg = elapsed / timeChecks;
        if (avg <= 149 && nodeMask <= 262142)
            nodeMask = 2 * nodeMask + 1;
        else if (avg >= 301 && nodeMask >= 8192)
            nodeMask /= 2;
    }
    if (listener) {
        // Every complete line goes to the front end, which may also change the limit.
        std::string line;
        while (pollInput && userInput()) {
            if (!readLine(line)) {
                listener->inputEnded();
                return true;
            }
            if (listener->lineDuringSearch(line)) return true;
        }
        return double(monotonic_ms() - startTime) / 1000.0 > timeLimit;
    }
    return double(elapsed) / 1000.0 > timeLimit || (pollInput && userInput());
}
