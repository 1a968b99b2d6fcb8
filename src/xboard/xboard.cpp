#include "xboard/xboard.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>

#include "board/board.h"
#include "controller/controller.h"
#include "core/console_redirect.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"

namespace {

// Runs a console line under `mute`; false (and the reason) when it is refused.
bool runLine(const std::string& line, bool thinking, std::string* error) {
    try {
        // Replies to the log; a search keeps standard output for its thinking lines.
        ConsoleRedirect mute(ConsoleRedirect::logOnly(),
                             thinking ? nullptr : ConsoleRedirect::nowhere());
        Controller::controller.command(line);
    } catch (const BadCmdException& e) {
        if (error) *error = e.message;
        return false;
    }
    return true;
}

bool isFileChar(char c) { return c >= 'a' && c <= 'h'; }
bool isRankChar(char c) { return c >= '1' && c <= '8'; }

// Lines with which the front end leaves the position the engine is searching:
// a move found there must not be sent.
bool leavesPosition(const std::string& line) {
    const std::string word = line.substr(0, line.find_first_of(" \t"));
    for (const char* w : {"force", "new", "setboard", "undo", "remove", "result", "quit"})
        if (word == w) return true;
    return false;
}

// The last move of the game record, or the null move.
Move lastMove() {
    const Board& b = Board::board;
    return b.recordCount() > 0 ? b.gameRecord[b.recordCount() - 1].move : Move();
}

}  // namespace

XBoardInterface::XBoardInterface() {
    commands.clear();
    // The front end must see every line as soon as it ends (also the thinking
    // lines written straight to standard output), and no stream buffer may hide
    // waiting input from the poll (the line reader keeps a buffer of its own
    // that the poll sees).
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    builtCmdTable();
    reset();
    bookFile = GlobalGameOptions::getHandle()->standardBookName;
}

void XBoardInterface::reset() {
    state = STATE_FORCE;
    engineColour = BLACK;
    queued.clear();
    inputGone = false;
    searchKind = 0;
    Controller::controller.search->depthCap = 500;
}

XBoardInterface::~XBoardInterface() = default;

void XBoardInterface::builtCmdTable() {
    auto add = [this](XBoardCommand* c) {
        owned.emplace_back(c);
        commands[c->name] = c;
    };
    add(new XB_xboard(this, "xboard"));
    add(new XB_usermove(this, "usermove"));
    add(new XB_new(this, "new"));
    add(new XB_quit(this, "quit"));
    add(new XB_playother(this, "playother"));
    add(new XB_protover(this, "protover"));
    add(new XB_white(this, "white"));
    add(new XB_black(this, "black"));
    add(new XB_st(this, "st"));
    add(new XB_level(this, "level"));
    add(new XB_time(this, "time"));
    add(new XB_otime(this, "otim"));
    add(new XB_force(this, "force"));
    add(new XB_go(this, "go"));
    add(new XB_setboard(this, "setboard"));
    add(new XB_accepted(this, "accepted"));
    // A front end answers every feature; a refused one (nps=0 asks for it) needs no word.
    add(new XB_accepted(this, "rejected"));
    add(new XB_random(this, "random"));
    add(new XB_hard(this, "hard"));
    add(new XB_easy(this, "easy"));
    add(new XB_post(this, "post"));
    add(new XB_nopost(this, "nopost"));
    add(new XB_analyze(this, "analyze"));
    add(new XB_undo(this, "undo"));
    add(new XB_hint(this, "hint"));
    add(new XB_exit(this, "exit"));
    // Retract Move in the front end: two plies back.
    add(new XB_remove(this, "remove"));
    add(new XB_ping(this, "ping"));
    add(new XB_memory(this, "memory"));
    add(new XB_sd(this, "sd"));
    add(new XB_movenow(this, "?"));
    add(new XB_nps(this, "nps"));
    add(new XB_egtpath(this, "egtpath"));
    add(new XB_option(this, "option"));
    add(new XB_stat(this, "."));
}

bool XBoardInterface::isMove(std::string line) {
    return line.size() >= 4 && isFileChar(line[0]) && isRankChar(line[1]) && isFileChar(line[2]) &&
           isRankChar(line[3]);
}

XBoardInterface::XBoardCommand* XBoardInterface::parseCmd(const std::string& line,
                                                          std::string& arg) {
    const size_t pos = line.find_first_of(" \t");
    const std::string word = line.substr(0, pos);
    arg = pos == std::string::npos ? std::string() : line.substr(pos + 1);
    auto it = commands.find(word);
    return it == commands.end() ? nullptr : it->second;
}

bool XBoardInterface::console(const std::string& line, std::string* error) {
    return runLine(line, false, error);
}

void XBoardInterface::think(const char* line) {
    Search* search = Controller::controller.search;
    searchKind = line[0];
    search->listener = this;
    runLine(line, true, nullptr);
    search->listener = nullptr;
    searchKind = 0;
}

void XBoardInterface::takeBack(int plies) {
    for (int i = 0; i < plies; ++i) console("undo");
}

void XBoardInterface::checkStatus() {
    // Analysis goes on in a finished position, without a result.
    if (state == STATE_FORCE || state == STATE_ANALYZE) return;
    const int s = Controller::controller.status;
    if (!(s & Controller::GAMOV)) return;
    state = STATE_FORCE;
    if (s & Controller::RESIGN)
        out << "resign" << std::endl;
    else if (s & Controller::REM)
        out << "1/2-1/2" << std::endl;
    else if (s & Controller::WWON)
        out << "1-0" << std::endl;
    else
        out << "0-1" << std::endl;
}

void XBoardInterface::run() {
    std::string line;
    for (;;) {
        if (!queued.empty()) {
            line = queued.front();
            queued.pop_front();
        } else if (inputGone || !readLine(line)) {
            return;  // the front end has gone: nothing more will come
        }
        if (!processLine(line)) return;
    }
}

bool XBoardInterface::processLine(const std::string& line) {
    if (out.toFile()) out.logFile << "[XB]-->" << line << std::endl;
    std::string arg;
    if (isMove(line)) {
        commands["usermove"]->execute(line.c_str());
    } else if (XBoardCommand* cmd = parseCmd(line, arg)) {
        cmd->execute(arg.c_str());
    } else {
        out << "Error (unknown command): " << line << std::endl;
    }
    if (state == STATE_QUIT) return false;
    checkStatus();
    if (state == STATE_ANALYZE) {
        think("a");
    } else if (state == STATE_PLAYING && Board::board.sideToMove == engineColour) {
        engineMove();
    }
    return true;
}

void XBoardInterface::engineMove() {
    Controller& ctl = Controller::controller;
    Board& b = Board::board;
    const int plyBefore = b.gamePly;
    const int64_t clock = ctl.clock;
    const int movesLeft = ctl.movesLeft, resignCount = ctl.resignCount;
    think("s");
    const bool played = b.gamePly == plyBefore + 1;
    if (!played || lastMove().isNull()) {
        // Nothing to send: a pass is no move for a front end.
        if (played) takeBack(1);
        state = STATE_FORCE;
        return;
    }
    // Lines that came during the search are read now: if the front end has
    // left this position, the move is taken back and never sent.
    while (!inputGone && userInput()) {
        std::string line;
        if (readLine(line))
            queued.push_back(line);
        else
            inputGone = true;
    }
    if (std::any_of(queued.begin(), queued.end(), leavesPosition)) {
        takeBack(1);
        ctl.clock = clock;
        ctl.movesLeft = movesLeft;
        ctl.resignCount = resignCount;
        state = STATE_FORCE;
        return;
    }
    out << "move " << lastMove().toString() << std::endl;
    state = STATE_WAITING;
    checkStatus();
    if (state == STATE_WAITING && GlobalGameOptions::getHandle()->ponder && queued.empty() &&
        !inputGone)
        think("ponder");
}
