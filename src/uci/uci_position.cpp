#include <sstream>

#include "board/board.h"
#include "controller/controller.h"
#include "core/teestream.h"
#include "notation/chars.h"
#include "uci/uci.h"

namespace {

// A coordinate move as the protocol writes it: e2e4, e7e8q.
bool moveSyntaxOk(const std::string& m) {
    if (m.size() != 4 && m.size() != 5) return false;
    if (!Chars::isFile(m[0]) || !Chars::isRank(m[1]) || !Chars::isFile(m[2]) ||
        !Chars::isRank(m[3]))
        return false;
    return m.size() == 4 || m[4] == 'n' || m[4] == 'b' || m[4] == 'r' || m[4] == 'q';
}

}  // namespace

std::vector<Move> UCIInterface::legalMoves() {
    Board* board = Controller::controller.board;
    std::vector<Move> legal;
    board->gen(0, true);
    MoveStack& list = board->stacks[0];
    for (int i = 0; i < list.moveCount; ++i) {
        Move m = list.moves[i];
        board->makemove(m);
        if (!board->kingAttacked(opponent(board->sideToMove))) legal.push_back(m);
        board->takebackmove();
    }
    return legal;
}

bool UCIInterface::setPosition(const std::string& arg, std::string& error) {
    std::istringstream in(arg);
    std::string word, base;
    std::vector<std::string> moves;
    in >> word;
    if (word == "startpos") {
        base = "startpos";
        in >> word;
    } else if (word == "fen") {
        while (in >> word && word != "moves") base += (base.empty() ? "" : " ") + word;
        // A leading quote would make the console read a file instead.
        if (base.empty() || base.find('"') != std::string::npos) {
            error = "position: FEN missing or malformed";
            return false;
        }
        base = "fen " + base;
    } else {
        error = "position: expected startpos or fen";
        return false;
    }
    if (word == "moves")
        while (in >> word) moves.push_back(word);
    for (const std::string& m : moves)
        if (!moveSyntaxOk(m)) {
            error = "position: bad move " + UCIInterface::quote(m);
            return false;
        }

    // A GUI sends the whole game before every search: when the board already
    // holds a start of it, only the difference is played (the hash tables stay).
    size_t keep = 0;
    if (posValid && base == posBase) {
        while (keep < posMoves.size() && keep < moves.size() && posMoves[keep] == moves[keep])
            ++keep;
        size_t back = posMoves.size() - keep;
        if (static_cast<int>(back) > Controller::controller.board->recordCount()) keep = 0;
    }
    bool ok = true;
    if (keep == 0 && !(posValid && base == posBase && posMoves.empty())) {
        posValid = false;
        if (base == "startpos") {
            ok = quietCommand("new");
        } else {
            // "setboard" reports a refused FEN on the console only: a status
            // word without WAIT_MV afterwards tells that it failed.
            Controller::controller.status = 0;
            ok = quietCommand("setboard " + base.substr(4)) &&
                 (Controller::controller.status & Controller::WAIT_MV);
            if (!ok) error = "position: illegal FEN " + UCIInterface::quote(base.substr(4));
        }
    } else {
        for (size_t i = keep; i < posMoves.size(); ++i) quietCommand("undo");
    }
    for (size_t i = keep; ok && i < moves.size(); ++i)
        if (!quietCommand("m " + moves[i])) {
            ok = false;
            error = "position: illegal move " + moves[i];
        }
    if (!ok) {
        restoreLastGood();
        error += " (position unchanged)";
        return false;
    }
    posBase = base;
    posMoves = moves;
    posValid = true;
    return true;
}

void UCIInterface::restoreLastGood() {
    bool ok = posBase == "startpos" ? quietCommand("new") : [&] {
        Controller::controller.status = 0;
        return quietCommand("setboard " + posBase.substr(4)) &&
               (Controller::controller.status & Controller::WAIT_MV);
    }();
    for (size_t i = 0; ok && i < posMoves.size(); ++i) ok = quietCommand("m " + posMoves[i]);
    if (!ok) {  // cannot happen for a position once accepted; the start is safe
        posBase = "startpos";
        posMoves.clear();
        quietCommand("new");
    }
    posValid = true;
}
