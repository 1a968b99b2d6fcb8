// The protocol commands: each turns into console lines or a state change.
#include <iostream>
#include <string>

#include "board/board.h"
#include "controller/controller.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "search/search.h"
#include "xboard/xboard.h"

using XB = XBoardInterface;

namespace {
int sideToMove() { return Board::board.sideToMove; }
}  // namespace

void XB::XB_xboard::execute(const char*) {}
void XB::XB_otime::execute(const char*) {}  // the opponent's clock is not kept
void XB::XB_accepted::execute(const char*) {}
void XB::XB_random::execute(const char*) {}

void XB::XB_usermove::execute(const char* arg) {
    const std::string move = arg;
    std::string error;
    if (!owner->console("m " + move, &error)) {
        out << "Illegal move (" << error << "): " << move << std::endl;
        return;
    }
    if (owner->state != STATE_FORCE && owner->state != STATE_ANALYZE) owner->state = STATE_PLAYING;
}

void XB::XB_new::execute(const char*) {
    owner->console("new");
    Controller::controller.search->depthCap = 500;  // "sd" holds for one game
    owner->state = owner->state == STATE_ANALYZE ? STATE_ANALYZE : STATE_NEW_GAME;
    owner->engineColour = BLACK;
}

void XB::XB_quit::execute(const char*) { owner->state = STATE_QUIT; }

void XB::XB_playother::execute(const char*) {
    owner->engineColour = opponent(sideToMove());
    owner->state = STATE_PLAYING;
}

void XB::XB_protover::execute(const char*) { owner->sendFeatures(); }

void XB::XB_white::execute(const char*) {
    if (sideToMove() == BLACK) owner->console("dd S");
    owner->engineColour = BLACK;
}

void XB::XB_black::execute(const char*) {
    if (sideToMove() == WHITE) owner->console("dd S");
    owner->engineColour = WHITE;
}

// A refused time setting is said, and the old one stays.
void XB::XB_st::execute(const char* arg) {
    const std::string value = StringTools::trim(arg);
    std::string error;
    if (!owner->console("st " + value, &error))
        out << "Error (" << error << "): st " << value << std::endl;
}

void XB::XB_level::execute(const char* arg) {
    if (owner->state != STATE_FORCE && owner->state != STATE_NEW_GAME) {
        out << "Error (level? I'm already running!): level" << std::endl;
        return;
    }
    const std::string value = StringTools::trim(arg);
    std::string error;
    if (!owner->console("level " + value, &error))
        out << "Error (" << error << "): level " << value << std::endl;
}

void XB::XB_time::execute(const char* arg) {
    const std::string value = StringTools::trim(arg);
    // A clock at or below zero (a flag about to fall) means: move at once.
    const bool number =
        !value.empty() && value.find_first_not_of("+-0123456789") == std::string::npos;
    const bool spent = number && StringTools::toInt(value) <= 0;
    std::string error;
    if (!owner->console("time " + (spent ? std::string("1") : value), &error))
        out << "Error (" << error << "): time " << value << std::endl;
}

void XB::XB_force::execute(const char*) { owner->state = STATE_FORCE; }

void XB::XB_go::execute(const char*) {
    owner->engineColour = sideToMove();
    owner->state = STATE_PLAYING;
}

void XB::XB_setboard::execute(const char* arg) {
    // A set-up that takes always marks the game as waiting for moves; a refused
    // one leaves the mark cleared.
    Controller& ctl = Controller::controller;
    const int before = ctl.status;
    ctl.status &= ~Controller::WAIT_MV;
    owner->console("setboard " + StringTools::trim(arg));
    if (!(ctl.status & Controller::WAIT_MV)) {
        ctl.status = before;
        // The front end holds a position the engine does not: it must not play on.
        out << "tellusererror Illegal position" << std::endl;
        owner->state = STATE_FORCE;
    }
}

void XB::XB_hard::execute(const char*) { GlobalGameOptions::getHandle()->ponder = true; }
void XB::XB_easy::execute(const char*) { GlobalGameOptions::getHandle()->ponder = false; }
void XB::XB_post::execute(const char*) { GlobalGameOptions::getHandle()->post = true; }
void XB::XB_nopost::execute(const char*) { GlobalGameOptions::getHandle()->post = false; }

void XB::XB_analyze::execute(const char*) { owner->state = STATE_ANALYZE; }

void XB::XB_undo::execute(const char*) { owner->takeBack(1); }
void XB::XB_remove::execute(const char*) { owner->takeBack(2); }

void XB::XB_hint::execute(const char*) {
    // Only a reply that is legal here: the last search may belong to another position.
    const Search* search = Controller::controller.search;
    Board& b = Board::board;
    if (!search->hasPonderMove || !b.makeSaveMove(search->ponderMove)) return;
    b.takebackmove();
    b.gen(0, true);
    out << "Hint: " << search->ponderMove.toString() << std::endl;
}

void XB::XB_exit::execute(const char*) {
    if (owner->state == STATE_ANALYZE) owner->state = STATE_FORCE;
}
