// Negascout below the root.
#include "search/search.h"

#include <algorithm>

#include "board/board.h"
#include "eval/eval.h"
#include "search/hash.h"
#include "search/incmovegen.h"
#include "search/search_util.h"
#include "search/ttcontract.h"

Search::Search(Board* b)
    : board(b), pv(new PVEntry[MAX_PLY][MAX_PLY]), lines(new StoredLine[MAX_MULTIPV]) {}

Search::~Search() {
    delete[] pv;
    delete[] lines;
}

void Search::storePV(int ply, Move m, int source) {
    PVEntry* row = pv[ply];
    row[ply].move = m;
    row[ply].source = source;
    const int n = pvLength[ply + 1];
    const PVEntry* child = pv[ply + 1];
    for (int i = ply + 1; i <= ply + n; ++i) row[i] = child[i];
    pvLength[ply] = n + 1;
}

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
    // 3. transposition table
    TTe e = ttProbeEntry(b, depth);
    Move hashMove;
    bool futilityAllowed = true;
    if (b.hashTable->lookup(e, b.z1)) {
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
    // 5. null move
    int x = 0;
    if (!inCheck && !afterNull) {
        const int R = try_null(beta, depth);
        if (R) {
            b.makemove(Move());
            int v;
            if (depth - R < 32)
                v = -quiescence(ply + 1, -beta, -beta + 1);
            else
                v = -negascout(-beta, -beta + 1, depth - 16 - R, ply + 1, true, false);
            b.takebackmove();
            if (stop) return beta;
            if (v >= beta) {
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
    // 6. moves
    IncMoveGen gen(board, ply, hashMove, inCheck);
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
    for (Move m = gen.next(); !m.isNull(); m = gen.next()) {
        b.makemove(m);
        if (!inCheck && !b.positionLegal()) {
            b.takebackmove();
            continue;
        }
        ++legal;
        const bool givesCheck = b.inCheck();
        int ext = 0;
        if (givesCheck) {
            ext = 16;
            ++checkExt;
        }
        if (m.has(Move::CAP)) {
            // The opponent's last move, counted within this game's record.
            const int prev = b.recordCount() - 2;
            if (prev >= 0) {
                const Move last = b.gameRecord[prev].move;
                if (last.has(Move::CAP) && last.to() == m.to() &&
                    _piece_val[last.capPiece()] == _piece_val[m.capPiece()]) {
                    ext += 4;
                    ++exchangeExt;
                }
            }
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
        if (prune && !givesCheck && !m.has(Move::PROM) && _piece_val[m.capPiece()] <= gap) {
            ++futilityPrunes;
            b.takebackmove();
            continue;
        }
        ext += x;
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
            v = d < 16 ? -quiescence(ply + 1, -alpha - 1, -alpha)
                       : -negascout(-alpha - 1, -alpha, d, ply + 1, false, givesCheck);
            if (!stop && v > alpha && v < beta)
                v = d < 16 ? -quiescence(ply + 1, -beta, -alpha)
                           : -negascout(-beta, -alpha, d, ply + 1, false, givesCheck);
        }
        b.takebackmove();
        if (stop) break;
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
    // 10. mate or stalemate
    if (legal == 0) {
        pv[ply][ply] = {Move(), PV_END};
        pvLength[ply] = 0;
        return b.inCheck() ? ply - MATE : 0;
    }
    // 11. bookkeeping and store
    if (type != TT_UPPER) {
        b.historyTable[bestMove.to()][bestMove.from()] += depth * depth / 256;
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
    TTe s = ttStoreEntry(b, best, bestMove.m, depth, type, ply);
    b.hashTable->insert(s, b.z1, ttAge);
    return best;
}
