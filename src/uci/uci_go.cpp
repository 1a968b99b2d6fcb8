#include "uci/uci.h"

// Searching arrives with the search; until then "go" answers the first legal move.
void UCIInterface::go(const std::string&) { sendBestMove(); }

void UCIInterface::sendBestMove() {
    std::vector<Move> legal = legalMoves();
    send("bestmove " + (legal.empty() ? std::string("0000") : legal[0].toString()));
}

void UCIInterface::UCI_go::execute(const std::string& arg) { owner->go(arg); }
void UCIInterface::UCI_stop::execute(const std::string&) { owner->stopRequested = true; }
void UCIInterface::UCI_ponderhit::execute(const std::string&) { owner->pondering = false; }
