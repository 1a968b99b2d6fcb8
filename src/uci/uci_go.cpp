// "go" and what may arrive while it runs: "stop", "ponderhit", "isready", "quit".
#include <algorithm>
#include <sstream>
#include <vector>

#include "board/board.h"
#include "controller/controller.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

// Long enough for any analysis: until "stop".
constexpr long UNLIMITED_MS = 36000000;

// The protocol's score: centipawns, or moves to mate (negative: being mated).
std::string scoreText(int score) {
    if (score > 99900) return "mate " + std::to_string((Search::MATE - score + 1) / 2);
    if (score < -99900) return "mate " + std::to_string(-((Search::MATE + score + 1) / 2));
    return "cp " + std::to_string(score);
}

}  // namespace

void UCIInterface::go(const std::string& arg) {
    Controller& ctl = Controller::controller;
    Search* search = ctl.search;
    Board* board = ctl.board;
    const bool white = board->sideToMove == WHITE;

    // The parameters; anything unknown (searchmoves, mate) is passed over.
    int64_t myTime = 0, myInc = 0, movetime = -1, nodes = 0;
    int movesToGo = 0, depth = 0;
    bool ponder = false, inf = false, clockGiven = false;
    std::istringstream in(arg);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    size_t next = 0;
    // The value after a keyword; a missing one reads as 0 and leaves the next keyword alone.
    auto number = [&]() -> int64_t {
        if (next >= words.size()) return 0;
        const std::string& v = words[next];
        const size_t digit = v[0] == '-' || v[0] == '+' ? 1 : 0;
        if (digit >= v.size() || v[digit] < '0' || v[digit] > '9') return 0;
        return StringTools::toInt(words[next++]);
    };
    while (next < words.size()) {
        const std::string word = words[next++];
        if (word == "wtime" || word == "btime") {
            const int64_t t = number();
            if ((word == "wtime") == white) myTime = t, clockGiven = true;
        } else if (word == "winc" || word == "binc") {
            const int64_t t = number();
            if ((word == "winc") == white) myInc = t;
        } else if (word == "movestogo") {
            movesToGo = int(number());
        } else if (word == "depth") {
            depth = int(number());
        } else if (word == "nodes") {
            nodes = number();
        } else if (word == "movetime") {
            movetime = number();
        } else if (word == "infinite") {
            inf = true;
        } else if (word == "ponder") {
            ponder = true;
        }
    }

    // The clock: the console's own budget rules on the controller's fields.
    int64_t budget = UNLIMITED_MS;
    if (movetime >= 0) {
        // A fixed time per move, as the console's "st" (which ends a little early).
        ctl.timeMode = 0;
        ctl.baseTime = std::max<int64_t>(1, movetime);
        budget = ctl.timeBudget();
    } else if (clockGiven) {
        // A clock at or below zero (a flag fallen) still gets a move at once.
        ctl.timeMode = 1;
        ctl.clock = std::max<int64_t>(1, myTime);
        ctl.increment = int(std::clamp<int64_t>(myInc, 0, INT32_MAX));
        ctl.movesPerControl = std::max(movesToGo, 0);
        ctl.movesLeft = ctl.movesPerControl;
        // The whole-game rule measures the time used against the largest clock seen.
        if (ctl.movesPerControl == 0) gameBaseTime = std::max(gameBaseTime, ctl.clock);
        ctl.baseTime = ctl.movesPerControl == 0 ? gameBaseTime : ctl.clock;
        budget = ctl.timeBudget();
    }

    searching = true;
    stopRequested = false;
    pondering = ponder;
    infinite = inf;
    ponderBudget = budget;
    board->ensureRecordRoom();
    const std::vector<Move> legal = legalMoves();
    Move bookMove;
    if (ownBook && ctl.useBook && !ponder && !inf && !legal.empty()) {
        bookMove = ctl.randomBookMove(true);
        board->gen(0, true);
    }
    for (Move m : legal)
        if (!bookMove.isNull() && bookMove.sameAs(m)) {
            searching = pondering = infinite = false;
            send("bestmove " + m.toString());
            return;
        }
    if (legal.empty()) {
        // Mate or stalemate: nothing to search.
        send(std::string("info depth 0 score ") + (board->inCheck() ? "mate 0" : "cp 0"));
    } else {
        search->listener = this;
        search->multiPv = multiPv;
        search->nodeLimit = nodes > 0 ? nodes : INT64_MAX;
        int reached = 0;
        long solved = 0;
        const long timeMs = long(ponder || inf ? UNLIMITED_MS : budget);
        search->go(timeMs, reached, false, depth > 0 ? depth : 500, nullptr, solved, false);
        search->listener = nullptr;
        search->multiPv = 1;
        search->nodeLimit = INT64_MAX;
        board->gen(0, true);
    }
    // "infinite" and "ponder" wait for the GUI even when the search has finished.
    while ((infinite || pondering) && !stopRequested && !quitting) {
        std::string line;
        if (!readLine(line)) {
            inputEnded();
            break;
        }
        if (lineDuringSearch(line)) break;
    }
    searching = false;
    pondering = infinite = false;
    if (quitting) return;
    if (!legal.empty()) {
        const int64_t ms = std::max<int64_t>(monotonic_ms() - search->startTime, 1);
        const int64_t all = search->nodes + search->qnodes;
        send("info nodes " + std::to_string(all) + " time " + std::to_string(ms) + " nps " +
             std::to_string(all * 1000 / ms));
    }
    sendBestMove(legal);
}

void UCIInterface::sendBestMove(const std::vector<Move>& legal) {
    if (legal.empty()) {
        send("bestmove 0000");
        return;
    }
    Search* search = Controller::controller.search;
    Board* board = Controller::controller.board;
    // A search stopped before its first move keeps the last search's word: only
    // a move of this position may go out.
    Move best = legal[0];
    for (Move m : legal)
        if (m == search->pv[0][0].move) best = m;
    std::string text = "bestmove " + best.toString();
    if (search->hasPonderMove && best == search->pv[0][0].move) {
        board->makemove(best);
        for (Move reply : legalMoves())
            if (reply == search->ponderMove) text += " ponder " + reply.toString();
        board->takebackmove();
        board->gen(0, true);
    }
    send(text);
}

void UCIInterface::thinking(int depth, int score, bool failLow, bool failHigh, const Move* pv,
                            int length) {
    const Search* search = Controller::controller.search;
    const int64_t ms = std::max<int64_t>(monotonic_ms() - search->startTime, 1);
    // Every node searched, the quiescence's included.
    const int64_t all = search->nodes + search->qnodes;
    std::string line = "info depth " + std::to_string(depth) + " seldepth " +
                       std::to_string(std::max(depth, search->selDepth));
    if (search->multiPv > 1) line += " multipv " + std::to_string(search->pvSlot + 1);
    line += " score " + scoreText(score);
    if (failHigh) line += " lowerbound";
    if (failLow) line += " upperbound";
    line += " nodes " + std::to_string(all) + " nps " + std::to_string(all * 1000 / ms) +
            " hashfull " + std::to_string(search->hashPermille()) + " time " + std::to_string(ms);
    if (length > 0) line += " pv";
    for (int i = 0; i < length; ++i) line += " " + pv[i].toString();
    send(line);
}

void UCIInterface::rootMove(Move m, int number) {
    const Search* search = Controller::controller.search;
    // GUIs show the move in progress; in short searches it would only flood them.
    if (monotonic_ms() - search->startTime < 1000) return;
    send("info depth " + std::to_string(search->iterDepth) + " currmove " + m.toString() +
         " currmovenumber " + std::to_string(number));
}

void UCIInterface::inputEnded() {
    quitting = true;
    stopRequested = true;
}

void UCIInterface::UCI_go::execute(const std::string& arg) {
    if (!owner->searching) owner->go(arg);
}

void UCIInterface::UCI_stop::execute(const std::string&) {
    if (owner->searching) owner->stopRequested = true;
}

void UCIInterface::UCI_ponderhit::execute(const std::string&) {
    if (!owner->searching || !owner->pondering) return;
    // The opponent played the expected move: the search goes on, now on our clock.
    owner->pondering = false;
    Search* search = Controller::controller.search;
    const int64_t elapsed = monotonic_ms() - search->startTime;
    search->timeLimit = double(elapsed + owner->ponderBudget) / 1000.0;
}
