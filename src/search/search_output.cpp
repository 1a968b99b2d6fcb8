// Thinking lines, statistics.
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <string>

#include "board/board.h"
#include "board/hash.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "eval/eval.h"
#include "notation/notation.h"
#include "search/search.h"
#include "search/ttcontract.h"

namespace {

// XBoard's score: centipawns, 100000 + N for a mate in N moves, -100000 - N when mated in N.
int xboardScore(int score) {
    // With MATE at 100000, a mate at ply 3 scores 99997 and gives (3 + 1) / 2 = 2, sent as 100002.
    // Being mated at ply 2 scores -99998 and gives 3 / 2 = 1, sent as -100001.
    if (score > 99900) return 100000 + (Search::MATE - score + 1) / 2;
    if (score < -99900) return -100000 - (Search::MATE + score + 1) / 2;
    return score;
}

}  // namespace

int Search::hashPermille() const {
    const Hash& h = *board->hashTable;
    // A table of fewer than 1000 entries is counted whole, and dividing by n keeps the result in
    // permille: 250 used of 500 gives 500. An empty table returns 0 before the division.
    const int64_t n = std::min<int64_t>(1000, h.maxEntries);
    if (n <= 0) return 0;
    int64_t used = 0;
    for (int64_t i = 0; i < n; ++i)
        if (h.entries[i].bound() != TT_NONE) ++used;
    return int(used * 1000 / n);
}

// Replays row 0 of the PV on the real board, testing each move before it is printed, then takes
// the moves back. Where the row ends, moves from the hash table carry it on and are written into
// the row, so the call changes pv[0] as well as the output.
void Search::dump_pc_san(int depth, int score, bool completed, bool failLow, bool failHigh) {
    Board& b = *board;
    const double t = double(monotonic_ms() - startTime) / 1000.0;
    const bool xboard = GlobalGameOptions::getHandle()->xboardMode == 1;
    const bool toStdout = xboard && !noOutput;  // the XBoard "post" line
    // The console-style line: the console, or in XBoard mode the log alone.
    std::ostream* os =
        !xboard ? static_cast<std::ostream*>(&out) : (out.toFile() ? &out.logFile : nullptr);

    if (toStdout)
        std::cout << depth << " " << xboardScore(score) << " " << long(100 * t) << " " << nodes
                  << " ";
    if (os) {
        // A completed iteration wins over both fail flags, and a fail high over a fail low.
        const char mark = completed ? '.' : failHigh ? '+' : failLow ? '-' : ' ';
        *os << std::setw(2) << depth << mark << std::fixed << std::setprecision(2) << std::setw(7)
            << t << std::setw(7) << score * 0.01 << std::setw(10) << nodes << " ";
    }

    // The line checks every move against the move list of ply 0, which the
    // root is using: keep it.
    const MoveStack saved = b.stacks[0];
    // c counts half-moves with its parity forced to the side to move, even for White and odd for
    // Black. A gamePly of 7 with White to move becomes 6, and 6 with Black to move becomes 7; both
    // print move number 4.
    int c = b.gamePly;
    if (b.sideToMove == WHITE)
        c -= c & 1;
    else if ((c & 1) == 0)
        ++c;
    // Staying below MAX_PLY - 1 keeps column i + 1 inside the row.
    const int limit = std::min(plyLimit, MAX_PLY - 1);
    // Entries past the current length may be left from a longer line, so the end is marked before
    // reading.
    if (pvLength[0] < limit) pv[0][pvLength[0]].source = PV_END;
    // The fields before the moves fill 2 + 1 + 7 + 7 + 10 + 1 = 28 columns, so moves start at
    // column 29, on continuation lines too.
    size_t length = 29;
    int played = 0;
    Move line[MAX_PLY];  // the checked moves, for a listening front end
    int lineLength = 0;
    for (int i = 0; i < limit; ++i) {
        PVEntry& entry = pv[0][i];
        if (entry.source == PV_END || entry.move.isNull()) {
            // The depth asked for is in sixteenths of a ply: 100 is 6.25 plies. A repeated
            // position ends the extension, since hash moves could otherwise lead round the same
            // cycle up to the limit.
            TTe e = ttProbeEntry(b, 100);
            if (!b.hashTable->lookup(e, b.z1) || e.move == 0 || b.repititions() > 0) break;
            entry = {Move(e.move), PV_HASH};
            if (i + 1 < MAX_PLY) pv[0][i + 1].source = PV_END;
        }
        const Move m = entry.move;
        b.gen(0, true);
        const Move found = b.stacks[0].findMove(static_cast<unsigned char>(m.from()),
                                                static_cast<unsigned char>(m.to()),
                                                static_cast<unsigned char>(m.promPiece()));
        // A move the generator does not produce here, such as one from a hash entry of another
        // position, ends the line before it can be played.
        if (found != m) break;
        // makemove passes the turn, so the mover is noted first to test its own king afterwards.
        // The move is taken back at once because the notation needs the position before it.
        const int mover = b.sideToMove;
        b.makemove(m);
        const bool illegal = b.kingAttacked(mover);
        b.takebackmove();
        if (illegal) break;

        line[lineLength++] = m;
        const std::string san = Notation::move_to_san(m, board);
        if (toStdout) std::cout << san << " ";
        const int moveNumber = c / 2 + 1;
        std::string text;
        if (b.sideToMove == WHITE)
            text = std::to_string(moveNumber) + "." + san;
        else if (i == 0)
            text = std::to_string(moveNumber) + "..." + san;
        else
            text = san;
        if (i == 0) {
            // A gain over the last printed score marks the first move: from 20 to 75 is 55, hence
            // "!"; from 20 to 180 is 160, hence "!!". The marks go to the console-style line
            // alone.
            const int d = score - lastPrintedScore;
            if (d >= 151)
                text += "!!";
            else if (d >= 51)
                text += "!";
        }
        text += " ";
        if (os) {
            if (length + text.size() > 79) {
                *os << std::endl << std::setw(28) << ' ';
                length = 29;
            }
            *os << text;
        }
        length += text.size();
        // After a fail low only the first move is shown; leaving before makemove keeps played in
        // step with the board.
        if (failLow) break;
        b.makemove(m);
        ++played;
        ++c;
    }
    for (; played > 0; --played) b.takebackmove();
    b.stacks[0] = saved;
    if (os) *os << std::endl;
    if (toStdout) std::cout << std::endl;
    // The board is back at the root by now. The moves lie in a local array, so the pointer holds
    // only during the call.
    if (listener) listener->thinking(depth, score, failLow, failHigh, line, lineLength);
    lastPrintedScore = score;
}

void Search::dumpStatistics() {
    std::ostream* os;
    if (GlobalGameOptions::getHandle()->xboardMode == 1) {
        if (!out.toFile()) return;
        os = &out.logFile;
    } else {
        os = &out;
    }
    const int64_t all = nodes + qnodes;
    // Taken from the microsecond clock, so that very short searches still give a usable rate.
    const int64_t micros = monotonic_us() - startMicros;
    std::ostream& s = *os;
    s << std::fixed << std::setprecision(2);
    s << std::endl;
    s << "Nodes ................... = " << all << " (" << percentOf(double(qnodes), double(all))
      << "% in Q-Search)" << std::endl;
    s << "Hashentries found ....... = " << ttHits << " ("
      << percentOf(double(ttHits), double(nodes)) << "%)" << std::endl;
    s << "Beta-cutoffs on 1.move .. = " << percentOf(double(firstMoveCutoffs), double(betaCutoffs))
      << "%" << std::endl;
    s << "Lazy exits in eval ...... = " << Eval::evalObject.lazyExits << std::endl;
    s << "Extensions:   check = " << checkExt << ", exchange = " << exchangeExt
      << ", matethread = " << mateThreatExt << std::endl;
    s << "              single move = " << singleReplyExt << ", ex.ful.prun.= " << futilityPrunes
      << std::endl;
    s << std::endl;
    // Precision drops to 0 for the rate after the seconds are written, and the stream keeps that
    // setting afterwards.
    s << "TIME USED           = " << double(micros) / 1e6
      << " (nodes/sec = " << std::setprecision(0) << perSecond(double(all), micros) << ")"
      << std::endl;
}
