// Negascout below the root.
#include "search/search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/board.h"
#include "board/hash.h"
#include "core/options.h"
#include "eval/eval.h"
#include "search/incmovegen.h"
#include "search/search_util.h"
#include "search/ttcontract.h"

Search::Search(Board* b)
    : board(b),
      pv(std::make_unique<PVEntry[][MAX_PLY]>(MAX_PLY)),
      contHistory(std::make_unique<int16_t[]>(CONT_SIZE)),
      corrHistory(std::make_unique<int32_t[]>(2 * CORR_ENTRIES)),
      lines(std::make_unique<StoredLine[]>(MAX_MULTIPV)) {
    for (int d = 1; d < 64; ++d)
        for (int n = 1; n < 64; ++n)
            lmrTable[d][n] = int(16.0 * (0.5 + std::log(double(d)) * std::log(double(n)) / 2.25));
}

void Search::rewardHistory(Move m, int depth) {
    int& h = board->historyTable[m.to()][m.from()];
    h += depth * depth / 256;
    if (h > HISTORY_LIMIT)
        for (auto& row : board->historyTable)
            for (int& v : row) v /= 2;
}

void Search::gravityHistory(Move m, int bonus) {
    int& h = board->historyTable[m.to()][m.from()];
    h += bonus - h * std::abs(bonus) / GRAVITY_MAX;
}

int32_t& Search::correction(const Board& b) {
    return corrHistory[(b.sideToMove == WHITE ? 0 : CORR_ENTRIES) + (b.zp1 & (CORR_ENTRIES - 1))];
}

void Search::gravityContinuation(int16_t* row, Move m, int bonus) {
    int16_t& c = row[contIndex(m)];
    c = int16_t(c + bonus - c * std::abs(bonus) / GRAVITY_MAX);
}

int Search::adaptiveNull(int beta, int depth, int staticEval) const {
    if (!nullMovesOn || staticEval < beta || depth < 32) return 0;
    const Board& b = *board;
    const bool white = b.sideToMove == WHITE;
    // Zugzwang: a side with only king and pawns does not pass.
    const int officers =
        white ? b.nWhitePieces - b.whiteCount[PAWN_P] : b.nBlackPieces - b.blackCount[PAWN_P];
    if (officers < 2) return 0;
    int R = 48 + depth / 4 + std::min(48, (staticEval - beta) * 16 / 200);
    // With few pieces left, threats are slow pawn races that a deep pass skips.
    if (Features::is(Features::NULL_FEW) && officers <= 2) R = std::min(R, 48);
    // Half the depth at most: a pass straight into the quiescence misses threats.
    return Features::is(Features::NULL_VERIFY) ? std::min(R, depth / 2) : R;
}

Search::~Search() = default;

void Search::storePV(int ply, Move m, int source) {
    PVEntry* row = pv[ply];
    row[ply].move = m;
    row[ply].source = source;
    const int n = pvLength[ply + 1];
    const PVEntry* child = pv[ply + 1];
    for (int i = ply + 1; i <= ply + n; ++i) row[i] = child[i];
    pvLength[ply] = n + 1;
    if (ply + n + 1 > pvDirtyEnd[ply]) pvDirtyEnd[ply] = ply + n + 1;
}

void Search::resetPV() {
    for (PVEntry& e : pv[0]) e.source = PV_END;
    for (int p = 0; p < MAX_PLY; ++p) {
        pvLength[p] = 0;
        for (int i = 0; i < pvDirtyEnd[p]; ++i) pv[p][i].source = PV_END;
        pvDirtyEnd[p] = 0;
    }
}

namespace {
// Reverse futility's margin, in centipawns a ply.
constexpr int RFP_MARGIN = 150;
// ProbCut's margin over beta, and history pruning's threshold a ply.
constexpr int PROBCUT_MARGIN = 200;
constexpr int HIST_PRUNE_STEP = 256;

// Whether capture m takes back on the square of the opponent's last move a
// piece of the value that move took; `back` is that move's distance from
// the end of the record (1 before m is made, 2 after).
bool recapturesLast(const Board& b, Move m, int back = 1) {
    const int prev = b.recordCount() - back;
    if (prev < 0) return false;
    const Move last = b.gameRecord[prev].move;
    return last.has(Move::CAP) && last.to() == m.to() &&
           _piece_val[last.capPiece()] == _piece_val[m.capPiece()];
}
// Whether square sq lies within two king steps of the king on square k.
bool nearKing(int sq, int k) {
    return std::abs(rowOf(sq) - rowOf(k)) <= 2 && std::abs(fileOf(sq) - fileOf(k)) <= 2;
}
// Whether pawn move m of `mover` goes to the 6th or 7th rank or is a passed pawn's.
bool pawnRunning(const Board& b, Move m, int mover) {
    const int rank = mover == WHITE ? 7 - rowOf(m.to()) : rowOf(m.to());  // 0: own back rank
    if (rank >= 5) return true;
    return mover == WHITE ? !(BBTables::w_ppawn_mask[m.from()] & b.bPawns)
                          : !(BBTables::b_ppawn_mask[m.from()] & b.wPawns);
}
}  // namespace

int Search::try_null(int beta, int depth) const {
    if (!nullMovesOn) return 0;
    const Board& b = *board;
    const bool white = b.sideToMove == WHITE;
    const int officers =
        white ? b.nWhitePieces - b.whiteCount[PAWN_P] : b.nBlackPieces - b.blackCount[PAWN_P];
    if (officers < 2 || moverMaterial(b) < beta - 200) return 0;
    return depth > 95 ? 48 : 32;
}

int Search::negascout(int alpha, int beta, int depth, int ply, bool afterNull, bool inCheck) {
    Board& b = *board;
    pvLength[ply] = 0;
    const bool pvNode = beta - alpha > 1;
    // 1. the clock and the console
    if (mustStop()) {
        stop = true;
        return beta;
    }
    if (ply >= plyLimit) return Eval::evalObject.eval(board, alpha, beta);
    // 2. repetition
    if (b.repititions() > 0) {
        pv[ply][ply] = {Move(), PV_END};
        return 0;
    }
    // 3. transposition table; a search without one move neither reads nor
    // writes this position's entry, which holds the search with every move.
    const Move skip = skipAt[ply];
    TTe e = ttProbeEntry(b, depth);
    Move hashMove;
    bool futilityAllowed = true;
    if (skip.isNull() && b.hashTable->lookup(e, b.z1)) {
        ++ttHits;
        const int score = ttReadScore(e.score, e.bound(), ply);
        switch (e.bound()) {
            case TT_EXACT:
                pv[ply][ply] = {Move(), PV_END};
                return score;
            case TT_LOWER:
                if (score >= beta) return score;
                if (score > alpha) alpha = score - 1;
                break;
            case TT_UPPER:
                if (score <= alpha) return score;
                if (score < beta) beta = score + 1;
                break;
            default:
                break;
        }
        hashMove = Move(e.move);
    } else if (!inCheck && b.nWhitePieces <= 4 && b.nBlackPieces <= 4) {
        // 4. endgame knowledge (not in check: a recognizer judges quiet positions)
        int score = 0;
        switch (Eval::recognize(board, score)) {
            case Eval::REC_EXACT:
                return score;
            case Eval::REC_LOWER:
                if (score >= beta) return score;
                if (score > alpha) alpha = score;
                futilityAllowed = false;
                break;
            case Eval::REC_UPPER:
                if (score <= alpha) return score;
                if (score < beta) beta = score;
                futilityAllowed = false;
                break;
            default:
                break;
        }
    }
    // Static evaluation for the pruning features (the classic engine has none).
    int staticEval = -MATE;
    const bool evalPrunes = !inCheck && futilityAllowed && beta > -TT_MATE_BOUND &&
                            alpha < TT_MATE_BOUND && ply < plyLimit;
    if (evalPrunes && (Features::is(Features::RFP) || Features::is(Features::NULL_ADAPT) ||
                       Features::is(Features::EVAL_FUTIL)))
        staticEval = Eval::evalObject.eval(board, -MATE, MATE);
    // What the searches of this pawn structure found the evaluation to miss.
    const int rawEval = staticEval;
    const bool corrected = Features::is(Features::CORRECTION) && staticEval > -MATE;
    if (corrected)
        staticEval = std::clamp(staticEval + correction(b) / CORR_GRAIN, -TT_MATE_BOUND + 1,
                                TT_MATE_BOUND - 1);
    // A searched score beyond the evaluation, as its bound tells, is the better guess.
    if (Features::is(Features::TT_EVAL) && staticEval > -MATE && skip.isNull()) {
        TTe t = ttProbeEntry(b, 0);
        if (b.hashTable->lookup(t, b.z1) && std::abs(t.score) < TT_MATE_BOUND &&
            (t.bound() == TT_EXACT || (t.bound() == TT_LOWER && t.score > staticEval) ||
             (t.bound() == TT_UPPER && t.score < staticEval)))
            staticEval = t.score;
    }
    // A side whose evaluation has risen since its last move is cut off by
    // reverse futility with a ply's less margin.
    evalAt[ply] = staticEval;
    const bool trend = Features::is(Features::IMPROVING);
    const bool improving = trend && ply >= 2 && staticEval > -MATE && evalAt[ply - 2] > -MATE &&
                           staticEval > evalAt[ply - 2];
    // Reverse futility: far above beta near the leaves, the opponent will not
    // catch up. The margin is wide (1.5 pawns a ply): a side a piece up after a
    // sacrifice is often facing mate, and a narrower one cut those lines off.
    if (Features::is(Features::RFP) && evalPrunes && !pvNode && skip.isNull() && depth <= 112 &&
        staticEval - RFP_MARGIN * (depth - (improving ? 16 : 0)) / 16 >= beta)
        return staticEval;
    // 5. null move
    int x = 0;
    if (!inCheck && !afterNull && skip.isNull()) {
        const int R = Features::is(Features::NULL_ADAPT)
                          ? (pvNode || !evalPrunes ? 0 : adaptiveNull(beta, depth, staticEval))
                          : try_null(beta, depth);
        if (R) {
            b.makemove(Move());
            b.hashTable->prefetch(b.z1);
            int v;
            if (depth - R < 32)
                v = -quiescence(ply + 1, -beta, -beta + 1);
            else
                v = -negascout(-beta, -beta + 1, depth - 16 - R, ply + 1, true, false);
            b.takebackmove();
            if (stop) return beta;
            // Deep cut-offs are confirmed by a reduced search without the pass.
            if (v >= beta && Features::is(Features::NULL_VERIFY) &&
                Features::is(Features::NULL_ADAPT) && depth >= 128 && v < TT_MATE_BOUND) {
                const int w = negascout(beta - 1, beta, depth - 16 - R, ply, true, false);
                if (stop) return beta;
                if (w < beta) v = w;
            }
            if (v >= beta) {
                // A pass proves no mate: the adaptive null move claims only beta.
                if (Features::is(Features::NULL_ADAPT) && v > TT_MATE_BOUND) v = beta;
                TTe s = ttRawEntry(b, v, 0, depth, TT_LOWER);
                b.hashTable->insert(s, b.z1, ttAge);
                return v;
            }
            if (v <= -99500) {
                ++mateThreatExt;
                x = 12;
            }
        }
    }
    // ProbCut: a good capture that beats beta by a margin at four plies less
    // would beat it at full depth as well.
    if (Features::is(Features::PROBCUT) && !pvNode && evalPrunes && skip.isNull() &&
        staticEval > -MATE && depth >= 80 && beta < TT_MATE_BOUND - PROBCUT_MARGIN) {
        const int pcBeta = beta + PROBCUT_MARGIN;
        b.genCaps(ply);
        MoveStack& st = b.stacks[ply];
        const U64 pins = b.pinnedPieces();
        for (int i = 0; i < st.moveCount; ++i) {
            swapWithBestScoringMove(ply, i);
            const Move m = st.moves[i];
            if (b.see(m) < pcBeta - staticEval || !b.legalOutOfCheck(m, pins)) continue;
            const bool checks = b.givesCheck(m);
            b.makemove(m);
            int v = -quiescence(ply + 1, -pcBeta, -pcBeta + 1);
            if (!stop && v >= pcBeta)
                v = -negascout(-pcBeta, -pcBeta + 1, depth - 64, ply + 1, false, checks);
            b.takebackmove();
            if (stop) return beta;
            if (v >= pcBeta) {
                TTe s = ttStoreEntry(b, v, m.m, depth - 48, TT_LOWER, ply);
                b.hashTable->insert(s, b.z1, ttAge);
                return v;
            }
        }
        pvLength[ply] = 0;
    }
    // Singular extension: when every move but the hash move fails well below
    // the hash move's stored score, the hash move alone holds the node and
    // gets a ply more.
    bool singular = false;
    if (Features::is(Features::SINGULAR) && skip.isNull() && !hashMove.isNull() && depth >= 128 &&
        ply < plyLimit - 1) {
        TTe t = ttProbeEntry(b, 0);
        if (b.hashTable->lookup(t, b.z1) && (t.bound() == TT_LOWER || t.bound() == TT_EXACT) &&
            t.depth() >= depth - 48 && std::abs(t.score) < TT_MATE_BOUND) {
            const int sBeta = t.score - 2 * (depth / 16);
            skipAt[ply] = hashMove;
            const int v = negascout(sBeta - 1, sBeta, (depth - 16) / 2, ply, true, inCheck);
            skipAt[ply] = Move();
            if (stop) return beta;
            singular = v < sBeta;
            singularExt += singular;
            // Another move beats beta as well: the node holds without the hash move.
            if (!singular && sBeta >= beta && Features::is(Features::MULTI_CUT)) return sBeta;
        }
        pvLength[ply] = 0;
    }
    // Internal iterative reduction: without a hash move this node was not searched before.
    if (Features::is(Features::IIR) && hashMove.isNull() && !inCheck && depth >= 64) depth -= 16;
    // 6. moves
    IncMoveGen gen(board, ply, hashMove, inCheck);
    const bool history = Features::is(Features::HISTORY);
    const bool cont = history && Features::is(Features::CONT_HIST);
    Move prevMove;
    int16_t* contPrev = nullptr;  // the continuation row of the previous move
    if (history && b.recordCount() > 0) {
        prevMove = b.gameRecord[b.recordCount() - 1].move;
        if (!prevMove.isNull()) {
            gen.counterMove = counterMoves[prevMove.from()][prevMove.to()];
            if (cont) {
                contPrev = contRow(prevMove);
                gen.contRow = contPrev;
            }
        }
    }
    if (inCheck) {
        gen.next();
        if (b.stacks[ply].moveCount == 1) {
            ++singleReplyExt;
            x += 12;
        }
    }
    // 7. futility
    const int mat = moverMaterial(b);
    bool prune = false;
    int gap = 0;
    int best = -MATE;
    if (futilityAllowed && futilityOn && x == 0 && !inCheck && depth <= 63 && alpha >= -99899 &&
        alpha <= 99899) {
        const int g = alpha - mat;
        if (g >= 900) x = -16;
        int margin = 0;
        if (x + depth <= 31)
            margin = 300;
        else if (x + depth <= 47)
            margin = 500;
        if (margin && g - margin >= 0) {
            prune = true;
            gap = g - margin;
            best = mat + margin;
        }
    }
    // 8. the move loop
    const int mover = b.sideToMove;
    bool fullWindow = true;
    uint32_t type = TT_UPPER;
    Move bestMove;
    int legal = 0;
    // The quiet moves searched so far, for the history maluses.
    Move quiets[64];
    int nQuiets = 0;
    const int plies = depth / 16;
    const bool lowPrune = !pvNode && !inCheck && evalPrunes;
    const MoveStack& node = b.stacks[ply];
    const bool pushes = Features::is(Features::PAWN_PUSH);
    const bool pvFull = pvNode && Features::is(Features::PV_FULL);
    const bool capLmr = Features::is(Features::LMR) && Features::is(Features::CAPTURE_LMR);
    // A capture as the hash move: the quiet moves after it rarely beat it.
    const bool hashCapture =
        Features::is(Features::HASH_CAP_LMR) && hashMove.has(Move::CAP | Move::EP_CAP | Move::PROM);
    // Pinned pieces once per node: the legality of most moves is known
    // before they are made (in check, the evasions are legal as generated).
    const U64 pinned = inCheck ? 0 : b.pinnedPieces();
    for (Move m = gen.next(); !m.isNull(); m = gen.next()) {
        if (m == skip) continue;
        const bool quiet = !m.has(Move::CAP | Move::EP_CAP | Move::PROM);
        const bool killer = m == node.killer1 || m == node.killer2 || m == gen.counterMove;
        // A pawn on its way to promotion: such pushes decide endgames.
        const bool push = pushes && quiet && m.has(Move::PAWN) && pawnRunning(b, m, mover);
        // Exchange pruning: a move that loses material by force, near the leaves,
        // once a legal move guarantees that this node is no mate.
        if (Features::is(Features::SEE_PRUNE) && lowPrune && legal > 0 && depth <= 96 &&
            m != hashMove && !killer && b.see(m) < (quiet ? -60 * plies : -100 * plies))
            continue;
        if (!inCheck && !b.legalOutOfCheck(m, pinned)) continue;
        ++legal;
        // Moves that may be dropped are judged before they are made (a check
        // is never dropped), so that a dropped move costs no make/unmake.
        const bool late = quiet && lowPrune && legal > 1 && !killer && !push;
        const bool futile = prune && !push && !m.has(Move::PROM) && _piece_val[m.capPiece()] <= gap;
        int checks = -1;  // not known yet
        if (late || futile) {
            checks = b.givesCheck(m);
            if (late && !checks) {
                // Late-move pruning: quiet moves that come this late rarely matter.
                if (Features::is(Features::LMP) && depth <= 128 && nQuiets >= 3 + plies * plies)
                    continue;
                // History pruning: near the leaves, a quiet move that has kept
                // failing in this position's neighbourhood is not tried.
                if (Features::is(Features::HIST_PRUNE) && cont && depth <= 48 &&
                    b.historyTable[m.to()][m.from()] + (contPrev ? contPrev[contIndex(m)] : 0) <
                        -HIST_PRUNE_STEP * plies)
                    continue;
                // Futility on the static evaluation.
                if (Features::is(Features::EVAL_FUTIL) && depth <= 96 &&
                    staticEval + 90 + 80 * plies <= alpha)
                    continue;
            }
            if (futile && !checks) {
                // The counters as if the move had been made and looked at.
                if (m.has(Move::CAP) && recapturesLast(b, m)) ++exchangeExt;
                if (m.has(Move::PAWN) && rowOf(m.to()) == (mover == WHITE ? 1 : 6)) ++pawnExt;
                ++futilityPrunes;
                continue;
            }
        }
        // A check that hangs the checking piece is no reason to look deeper.
        const bool givesCheck = checks >= 0 ? checks != 0 : b.givesCheck(m);
        const bool safe = !Features::is(Features::SAFE_CHECK) || !givesCheck || b.see(m) >= 0;
        // A capture that loses material by exchange is searched like a late quiet move.
        const bool losing = capLmr && gen.losingCapture() && !m.has(Move::PROM) && !givesCheck &&
                            depth >= 48 && legal > 1;
        b.makemove(m);
        b.hashTable->prefetch(b.z1);
        int ext = 0;
        if (givesCheck && safe) {
            ext = 16;
            ++checkExt;
        }
        // The opponent's last move is the one before m in this game's record.
        if (m.has(Move::CAP) && recapturesLast(b, m, 2)) {
            ext += 4;
            ++exchangeExt;
        }
        if (m.has(Move::PAWN)) {
            const int row = rowOf(m.to());
            if ((mover == WHITE && row == 1) || (mover == BLACK && row == 6)) {
                ext += 6;
                ++pawnExt;
            }
            const bool passed = mover == WHITE ? !(BBTables::w_ppawn_mask[m.from()] & b.bPawns)
                                               : !(BBTables::b_ppawn_mask[m.from()] & b.wPawns);
            if (passed) {
                ext += 3;
                if ((mover == WHITE ? b.whitePieceSet : b.blackPieceSet) < 4) ext += 1;
            }
        }
        ext += x;
        if (singular && m == hashMove) ext = 16;
        if (ply > 80) ext = 0;
        ext = std::min(ext, 16);
        if (ext > 0 && 2 * iterDepth < ply) ext >>= 1;
        if (!extensionsOn) ext = 0;
        ++nodes;
        const int d = depth - 16 + ext;
        int v;
        if (fullWindow) {
            v = d < 16 ? -quiescence(ply + 1, -beta, -alpha)
                       : -negascout(-beta, -alpha, d, ply + 1, false, givesCheck);
        } else {
            // Late-move reductions: later quiet moves first at a reduced depth.
            int r = 0;
            if (Features::is(Features::LMR) && quiet && !push && !inCheck && !givesCheck &&
                ext <= 0 && depth >= 48 && legal > 1) {
                r = lmrTable[std::min(plies, 63)][std::min(legal, 63)];
                if (pvNode) r -= 16;
                if (killer) r -= 16;
                if (hashCapture) r += 16;
                if (cont) {
                    // Continuous: up to two plies less for a good history, more for a bad one.
                    const int h =
                        b.historyTable[m.to()][m.from()] + (contPrev ? contPrev[contIndex(m)] : 0);
                    r -= std::clamp(h / 512, -32, 32);
                } else if (b.historyTable[m.to()][m.from()] > GRAVITY_MAX / 4) {
                    r -= 16;
                }
                // Quiet moves next to the enemy king build the attacks that
                // tactics turn on: they keep most of their depth.
                if (Features::is(Features::KING_LMR) && m.piece() != KING &&
                    nearKing(m.to(), mover == WHITE ? b.blackKingSq : b.whiteKingSq))
                    r -= 32;
                // The first alternatives of a PV node are where a tactic
                // overturns the line: they keep their depth.
                if (pvFull && legal <= 3) r = 0;
                r = std::clamp(r, 0, d - 16);
            } else if (losing && ext <= 0) {
                r = std::clamp(
                    lmrTable[std::min(plies, 63)][std::min(legal, 63)] - (pvNode ? 16 : 0), 0,
                    d - 16);
            }
            if (r > 0) {
                v = -negascout(-alpha - 1, -alpha, d - r, ply + 1, false, givesCheck);
                if (!stop && v > alpha)
                    v = -negascout(-alpha - 1, -alpha, d, ply + 1, false, givesCheck);
            } else {
                v = d < 16 ? -quiescence(ply + 1, -alpha - 1, -alpha)
                           : -negascout(-alpha - 1, -alpha, d, ply + 1, false, givesCheck);
            }
            if (!stop && v > alpha && v < beta)
                v = d < 16 ? -quiescence(ply + 1, -beta, -alpha)
                           : -negascout(-beta, -alpha, d, ply + 1, false, givesCheck);
        }
        b.takebackmove();
        if (stop) break;
        if (quiet && nQuiets < 64 && v < beta) quiets[nQuiets++] = m;
        if (v > best) {
            bestMove = m;
            fullWindow = false;
            best = v;
            if (v > alpha) {
                if (v >= beta) {
                    ++betaCutoffs;
                    if (legal == 1) ++firstMoveCutoffs;
                    type = TT_LOWER;
                    break;
                }
                type = TT_EXACT;
                alpha = v;
                storePV(ply, m, PV_SEARCH);
            }
        }
    }
    // 9.
    if (stop) return beta;
    // Without its one move the node has no other: that move is singular.
    if (legal == 0 && !skip.isNull()) return alpha;
    // 10. mate or stalemate
    if (legal == 0) {
        pv[ply][ply] = {Move(), PV_END};
        pvLength[ply] = 0;
        return b.inCheck() ? ply - MATE : 0;
    }
    // Every legal move pruned: a fail low, not a mate.
    if (best == -MATE) best = alpha;
    // 11. bookkeeping and store
    if (type != TT_UPPER) {
        if (!history) {
            rewardHistory(bestMove, depth);
        } else if (!bestMove.has(Move::CAP | Move::EP_CAP | Move::PROM)) {
            const int bonus = std::min(16 * plies * plies + 32 * plies, 1600);
            gravityHistory(bestMove, bonus);
            if (contPrev) gravityContinuation(contPrev, bestMove, bonus);
            if (type == TT_LOWER) {
                for (int i = 0; i < nQuiets; ++i)
                    if (quiets[i] != bestMove) {
                        gravityHistory(quiets[i], -bonus);
                        if (contPrev) gravityContinuation(contPrev, quiets[i], -bonus);
                    }
                if (!prevMove.isNull()) counterMoves[prevMove.from()][prevMove.to()] = bestMove;
            }
        }
        if (type == TT_LOWER) {
            MoveStack& st = b.stacks[ply];
            if (!bestMove.has(Move::CAP) && bestMove != st.killer1) {
                st.killer2 = st.killer1;
                st.killer1 = bestMove;
            }
        }
    } else {
        bestMove = Move();
    }
    if (!skip.isNull()) return best;
    // A quiet result that the static evaluation misjudged, as far as its bound
    // tells, moves this structure's correction toward the difference.
    if (corrected && !prune && best > -TT_MATE_BOUND && best < TT_MATE_BOUND &&
        (bestMove.isNull() || !bestMove.has(Move::CAP | Move::EP_CAP | Move::PROM)) &&
        !(type == TT_LOWER && best <= staticEval) && !(type == TT_UPPER && best >= staticEval)) {
        const int w = std::min(plies + 1, 16);
        int32_t& c = correction(b);
        c = std::clamp((c * (256 - w) + (best - rawEval) * CORR_GRAIN * w) / 256, -CORR_MAX,
                       CORR_MAX);
    }
    TTe s = ttStoreEntry(b, best, bestMove.m, depth, type, ply);
    b.hashTable->insert(s, b.z1, ttAge);
    return best;
}
