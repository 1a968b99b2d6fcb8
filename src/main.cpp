#include <cstdio>
#include <iostream>
#include <string>

#include "banner.h"
#include "controller/controller.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "uci/uci.h"
#include "xboard/xboard.h"

namespace {

// The XBoard protocol for the rest of the run; there is no way back.
int runXBoard(GlobalGameOptions* opts, bool fromStart) {
    opts->xboardMode = 1;
    // Started as an engine, the board holds the initial position, so that a
    // front end that sends moves or "go" before "new" meets a real game.
    if (fromStart) XBoardInterface::snglInstance.console("new");
    XBoardInterface::snglInstance.run();
    return 0;
}

// The UCI protocol for the rest of the run; `first` is its first line.
int runUCI(GlobalGameOptions* opts, const std::string& first) {
    opts->xboardMode = 2;
    UCIInterface::snglInstance.run(first);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Lines are read from descriptor 0 through the line reader's own buffer,
    // which the input poll sees; stdio must never read ahead of it.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    GlobalGameOptions* opts = GlobalGameOptions::getHandle();
    out.setToFile(opts->logging);
    if (argc >= 2 && std::string(argv[1]) == "-xboard") return runXBoard(opts, true);
    if (argc >= 2 && std::string(argv[1]) == "-uci") return runUCI(opts, "");

    Controller& ctl = Controller::controller;
    // zelk bench [depth]: the benchmark, then the program ends.
    if (argc >= 2 && std::string(argv[1]) == "bench") {
        try {
            ctl.command(argc >= 3 ? std::string("bench ") + argv[2] : std::string("bench"));
        } catch (const BadCmdException& e) {
            out << "Error - " << e.message << std::endl;
            return 2;
        }
        return 0;
    }
    title();
    ctl.command("new");

    std::string line;
    for (;;) {
        out << "ZELK> " << std::flush;
        if (!readLine(line)) {
            out << std::endl;  // end of input ends the session like "quit"
            return 0;
        }
        if (out.toFile()) out.logFile << line << std::endl;
        if (line == "uci") {
            if (out.toFile())
                out.logFile << "#" << std::endl
                            << "# Switching to UCI Mode..." << std::endl
                            << "#" << std::endl;
            return runUCI(opts, line);
        }
        if (line == "xboard") {
            std::cout << std::endl;
            if (out.toFile())
                out.logFile << "#" << std::endl
                            << "# Switching to Winboard/XBoard Mode..." << std::endl
                            << "#" << std::endl;
            return runXBoard(opts, false);
        }
        try {
            ctl.command(line);
        } catch (const BadCmdException& e) {
            out << "Error - " << e.message << std::endl;
        }
        if (ctl.status & Controller::GAMOV) dumpStatus(ctl.status);
        if (ctl.status & Controller::CNCLD) {
            out << "Bye." << std::endl;
            return 0;
        }
        if (ctl.status & Controller::CHECK) out << "CHECK!" << std::endl;
    }
}
