#include <cstdio>
#include <iostream>
#include <string>

#include "banner.h"
#include "controller/controller.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "uci/uci.h"

// The UCI front end for the rest of the run; `first` is its first line.
static int runUCI(GlobalGameOptions* opts, const std::string& first) {
    opts->xboardMode = 2;
    UCIInterface::snglInstance.run(first);
    return 0;
}

int main(int argc, char** argv) {
    // Unbuffered input keeps waiting lines visible to the poll that ends a search.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    GlobalGameOptions* opts = GlobalGameOptions::getHandle();
    out.setToFile(opts->logging);
    if (argc >= 2 && std::string(argv[1]) == "-uci") return runUCI(opts, "");

    Controller& ctl = Controller::controller;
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
            if (out.toFile()) out.logFile << "#\n# Switching to UCI Mode...\n#" << std::endl;
            return runUCI(opts, line);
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
