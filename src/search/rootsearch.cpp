// The root of the search, the legality of stored root moves, the clock.
#include <algorithm>
#include <string>

#include "board/board.h"
#include "core/tools.h"
#include "search/search.h"

// On success the move stays made on the board and the caller must take it back; on failure the
// position is as before. Either way the list in stacks[0] is overwritten.
bool Search::playIfLegal(Move m) {
    // makeSaveMove without its record compaction: the search leaves the
    // game record exactly as it found it.
    Board& b = *board;
    b.gen(0, true);
    const Move found = b.stacks[0].findMove(static_cast<unsigned char>(m.from()),
                                            static_cast<unsigned char>(m.to()),
                                            static_cast<unsigned char>(m.promPiece()));
    // Matching squares and promotion piece are not enough: the generated move must also equal m,
    // so a move stored for another position is refused.
    if (m.isNull() || found != m) return false;
    const int mover = b.sideToMove;
    b.makemove(m);
    if (b.kingAttacked(mover)) {
        b.takebackmove();
        return false;
    }
    return true;
}

int Search::countLegalRootMoves() {
    Board& b = *board;
    // Generating at ply 0 overwrites the root's own list, so the whole stack entry, killers
    // included, is copied and put back.
    MoveStack saved = b.stacks[0];
    b.gen(0, true);
    int count = 0;
    const int mover = b.sideToMove;
    for (int i = 0; i < b.stacks[0].moveCount; ++i) {
        b.makemove(b.stacks[0].moves[i]);
        if (!b.kingAttacked(mover)) ++count;
        b.takebackmove();
    }
    b.stacks[0] = saved;
    return count;
}

Move Search::firstLegalRootMove() {
    Board& b = *board;
    MoveStack saved = b.stacks[0];
    b.gen(0, true);
    Move found;
    const int mover = b.sideToMove;
    // Stops at the first legal move; with none, the null move is returned.
    for (int i = 0; i < b.stacks[0].moveCount && found.isNull(); ++i) {
        const Move m = b.stacks[0].moves[i];
        b.makemove(m);
        if (!b.kingAttacked(mover)) found = m;
        b.takebackmove();
    }
    b.stacks[0] = saved;
    return found;
}

int Search::rootSearch(int alpha, int beta, int depth, const std::vector<Move>* epdMoves,
                       long& solvedTime, bool bestMoveList, int64_t start) {
    Board& b = *board;
    MoveStack& list = b.stacks[0];
    const bool inCheck = b.inCheck();
    int x = 0;
    if (inCheck) {
        b.genKingEvasions(0);
        // A lone evasion gives every root move 12/16 of a ply more depth.
        if (list.moveCount == 1) {
            ++singleReplyExt;
            x = 12;
        }
    } else {
        b.gen(0, true);
    }
    // perm maps a list position back to its generation index. rootNodes is kept by that index
    // between calls, so the counts stay with their moves while the list is reordered.
    int perm[MAX_MOVES];
    const int n = list.moveCount;
    for (int i = 0; i < n; ++i) {
        perm[i] = i;
        // Puts the previous best move first; its real node count replaces this value once it is
        // searched.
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
        if (excludedCount > 0 && isExcluded(m)) continue;
        const int64_t startNodes = nodes;
        b.makemove(m);
        if (!b.positionLegal()) {
            b.takebackmove();
            continue;
        }
        ++nodes;
        rootMove = m;
        rootMoveNumber = legal + 1;
        if (listener) listener->rootMove(m, rootMoveNumber);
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
        // depth counts whole plies here, d sixteenths. At depth 1 a quiet move gives 0 and goes to
        // quiescence; a check gives 16 and still gets a full ply.
        const int d = depth * 16 - 16 + e;
        int v = d >= 16 ? -negascout(-bound, -best, d, 1, false, givesCheck)
                        : -quiescence(1, -bound, -best);
        if (stop) {
            b.takebackmove();
            break;
        }
        // Later moves are first searched with the window best to best + 1, which only shows
        // whether they are better; one that is gets searched again up to rootBeta for its score.
        if (!first && v > best)
            v = d >= 16 ? -negascout(-rootBeta, -best, d, 1, false, givesCheck)
                        : -quiescence(1, -rootBeta, -best);
        b.takebackmove();
        rootNodes[perm[i]] = nodes - startNodes;
        ++legal;
        if (stop) break;
        // A first move below rootAlpha ends the call at once: v is returned with the other moves
        // unsearched.
        if (first && v < rootAlpha) {
            pv[0][0].move = m;
            pvLength[0] = 1;
            return v;
        }
        if (v > best) {
            pv[0][0] = {m, PV_SEARCH};
            const int len = pvLength[1];
            // Row p of pv starts at column p, so the child's line is copied without shifting.
            for (int k = 1; k <= len; ++k) pv[0][k] = pv[1][k];
            pvLength[0] = len + 1;
            updateEpdTime(solvedTime, start, epdMoves, bestMoveList);
            if (v >= rootBeta) {
                // History takes sixteenths: depth 6 is passed as 96 and adds 96 * 96 / 256 = 36.
                rewardHistory(m, depth * 16);
                pvLength[0] = 1;
                return v;
            }
            dump_pc_san(iterDepth, v, false, false, false);
            best = v;
        }
        bound = best + 1;
        first = false;
    }
    // After a stop this is just the current window bound, not a score.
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
    // Adapts the polling interval to the average time between checks: 30 checks in 3000 ms average
    // 100, so the mask grows from 8191 to 16383. Both steps keep a mask of all one bits in that
    // form.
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
        // The clock and limit are read afresh, since handling the lines took time and may have
        // changed the limit.
        return double(monotonic_ms() - startTime) / 1000.0 > timeLimit;
    }
    // Without a listener, waiting input itself ends the search and is left unread here.
    return double(elapsed) / 1000.0 > timeLimit || (pollInput && userInput());
}
