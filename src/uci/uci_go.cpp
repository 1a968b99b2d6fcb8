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

UCIInterface::GoParams UCIInterface::parseGo(const std::string& arg, bool white) {
    // Anything unknown (searchmoves) is passed over.
    GoParams p;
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
            if ((word == "wtime") == white) p.myTime = t, p.clockGiven = true;
        } else if (word == "winc" || word == "binc") {
            const int64_t t = number();
            if ((word == "winc") == white) p.myInc = t;
        } else if (word == "movestogo") {
            p.movesToGo = int(number());
        } else if (word == "depth") {
            p.depth = int(number());
        } else if (word == "nodes") {
            p.nodes = number();
        } else if (word == "mate") {
            p.mate = int(std::clamp<int64_t>(number(), 1, MAX_MATE_MOVES));
        } else if (word == "movetime") {
            p.movetime = number();
        } else if (word == "infinite") {
            p.infinite = true;
        } else if (word == "ponder") {
            p.ponder = true;
        }
    }
    return p;
}

int UCIInterface::GoParams::depthLimit() const {
    int limit = depth > 0 ? depth : 500;
    // A mate in N shows within 2N - 1 plies; a little more for the checks and
    // captures the search needs to see it, then the search ends by itself.
    if (mate > 0) limit = std::min(limit, 2 * mate + 2);
    return limit;
}

TimeManager::Plan UCIInterface::clockPlan(const GoParams& p) {
    // The console's own budget rules on the controller's fields.
    Controller& ctl = Controller::controller;
    if (p.movetime >= 0) {
        // A fixed time per move, as the console's "st" (which ends a little early).
        ctl.timeMode = 0;
        ctl.baseTime = std::max<int64_t>(1, p.movetime);
        return ctl.timePlan();
    }
    if (!p.clockGiven) return {0, UNLIMITED_MS};
    // A clock at or below zero (a flag fallen) still gets a move at once.
    ctl.timeMode = 1;
    ctl.clock = std::max<int64_t>(1, p.myTime);
    ctl.increment = int(std::clamp<int64_t>(p.myInc, 0, INT32_MAX));
    ctl.movesPerControl = std::max(p.movesToGo, 0);
    ctl.movesLeft = ctl.movesPerControl;
    // The whole-game rule measures the time used against the largest clock seen.
    if (ctl.movesPerControl == 0) gameBaseTime = std::max(gameBaseTime, ctl.clock);
    ctl.baseTime = ctl.movesPerControl == 0 ? gameBaseTime : ctl.clock;
    return ctl.timePlan();
}

bool UCIInterface::playBookMove(const GoParams& p, const std::vector<Move>& legal) {
    Controller& ctl = Controller::controller;
    if (!ownBook || !ctl.useBook || p.ponder || p.infinite || legal.empty()) return false;
    const Move bookMove = ctl.randomBookMove(true);
    ctl.board->gen(0, true);
    for (Move m : legal)
        if (!bookMove.isNull() && bookMove.sameAs(m)) {
            send("bestmove " + m.toString());
            return true;
        }
    return false;
}

void UCIInterface::runSearch(const GoParams& p, const TimeManager::Plan& plan,
                             const std::vector<Move>& legal) {
    Controller& ctl = Controller::controller;
    Search* search = ctl.search;
    if (legal.empty()) {
        // Mate or stalemate: nothing to search.
        send(std::string("info depth 0 score ") + (ctl.board->inCheck() ? "mate 0" : "cp 0"));
    } else {
        search->listener = this;
        search->multiPv = multiPv;
        search->nodeLimit = p.nodes > 0 ? p.nodes : INT64_MAX;
        int reached = 0;
        long solved = 0;
        const bool waiting = p.ponder || p.infinite;
        search->nextSoftMs = waiting ? 0 : plan.softMs;
        const long timeMs = long(waiting ? UNLIMITED_MS : plan.hardMs);
        search->go(timeMs, reached, false, p.depthLimit(), nullptr, solved, false);
        search->listener = nullptr;
        search->multiPv = 1;
        search->nodeLimit = INT64_MAX;
        ctl.board->gen(0, true);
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
}

void UCIInterface::reportSearch(const std::vector<Move>& legal) {
    if (!legal.empty()) {
        const Search* search = Controller::controller.search;
        const int64_t ms = std::max<int64_t>(monotonic_ms() - search->startTime, 1);
        const int64_t all = search->nodes + search->qnodes;
        send("info nodes " + std::to_string(all) + " time " + std::to_string(ms) + " nps " +
             std::to_string(all * 1000 / ms));
    }
    sendBestMove(legal);
}

void UCIInterface::go(const std::string& arg) {
    Board* board = Controller::controller.board;
    const GoParams p = parseGo(arg, board->sideToMove == WHITE);
    const TimeManager::Plan plan = clockPlan(p);
    searching = true;
    stopRequested = false;
    pondering = p.ponder;
    infinite = p.infinite;
    ponderPlan = plan;
    board->ensureRecordRoom();
    const std::vector<Move> legal = legalMoves();
    if (playBookMove(p, legal)) {
        searching = pondering = infinite = false;
        return;
    }
    runSearch(p, plan, legal);
    searching = false;
    pondering = infinite = false;
    if (quitting) return;
    reportSearch(legal);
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
    search->timeLimit = double(elapsed + owner->ponderPlan.hardMs) / 1000.0;
    if (owner->ponderPlan.softMs > 0) search->timeman.retarget(elapsed + owner->ponderPlan.softMs);
}
