/*
 * Console commands that end the program's game state, start a new game, dump the board and print
 * help. They act on the controller through owner and keep no state of their own. Help reads
 * owner->commands, a map in which several words can lead to the same command object. An unknown
 * word given to help ends in a BadCmdException.
 */
#include <algorithm>
#include <iomanip>
#include <iostream>
#include <set>

#include "board/board.h"
#include "controller/controller.h"
#include "core/tools.h"

void Controller::CmdQuit::execute(std::string&) { owner->status = GAMOV | CNCLD; }

// The board is set up before gen(0, true), because the ply-0 list must hold the moves of the new
// position. The clock and move counter restart from baseTime and movesPerControl.
void Controller::CmdNewGame::execute(std::string&) {
    owner->status = WTM | WAIT_MV;
    owner->board->initialize();
    owner->board->gen(0, true);
    owner->clock = owner->baseTime;
    owner->movesLeft = owner->movesPerControl;
    owner->resignCount = 0;
}

void Controller::CmdDump::execute(std::string&) { owner->board->dump(); }

void Controller::CmdHelp::execute(std::string& arg) {
    if (!arg.empty()) {
        auto it = owner->commands.find(arg);
        if (it == owner->commands.end()) throw BadCmdException("Nothing known about: " + arg, 2);
        std::cout << std::endl
                  << "COMMAND    : " << arg << std::endl
                  << "DESCRIBTION: " << it->second->describtion() << std::endl
                  << std::endl
                  << "DETAILS..." << std::endl
                  << it->second->details() << std::endl;
        return;
    }
    // Each command once, by its main name in byte order.
    std::vector<Command*> list;
    std::set<Command*> seen;
    // insert(cmd).second is true at the first sight of a pointer, so an alias adds no second line.
    for (auto& [word, cmd] : owner->commands)
        if (seen.insert(cmd).second) list.push_back(cmd);
    std::sort(list.begin(), list.end(),
              [](Command* a, Command* b) { return a->names[0] < b->names[0]; });
    int lines = 0;
    for (Command* cmd : list) {
        std::string words;
        for (size_t i = 0; i < cmd->names.size(); ++i) words += (i ? ", " : "") + cmd->names[i];
        std::cout << "- " << std::left << std::setw(12) << words << std::right << ": "
                  << cmd->describtion() << std::endl;
        if (++lines % 18 == 0) {
            std::cout << std::endl << "More (y/n)?" << std::endl;
            std::string answer;
            // Through the engine's own input buffer, like every console line.
            if (!readLine(answer) || answer.empty() || answer[0] != 'y') break;
        }
    }
}
