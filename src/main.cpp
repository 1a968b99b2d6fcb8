#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "banner.h"
#include "controller/controller.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "core/version.h"
#include "uci/uci.h"
#include "xboard/xboard.h"

namespace {

const char* const usage =
    "Usage: zelk [-xboard | -uci | bench [depth] | -h | --help | --version]\n"
    "\n"
    "Zelk is a chess engine. Without an argument it plays at its console prompt\n"
    "\"ZELK> \" (type \"help\" there for the commands).\n"
    "\n"
    "  -xboard        the XBoard/WinBoard protocol (CECP) on standard input and output\n"
    "  -uci           the UCI protocol on standard input and output\n"
    "  bench [depth]  searches the benchmark positions (to depth), then ends\n"
    "  -h, --help     prints this text and ends\n"
    "  --version      prints the version and ends\n"
    "\n"
    "Files, in the folder it is started in:\n"
    "  zelk.ini   settings, read at start-up; optional, the defaults apply without it\n"
    "  zelk.log   written: the session, emptied at every start (General.Logging)\n"
    "  kedb.kpk   the king-and-pawn endgame database; built and written when missing\n"
    "  the book   read: [Book] Standard_Book_Name or loadbook (Zelk or Polyglot format)\n"
    "  error.log, loser.epd, results.unl   written by the PGN and EPD commands\n"
    "\n"
    "See zelk(6) for the console commands and the settings.\n";

bool isNumber(const char* d) { return d[0] != 0 && std::strspn(d, "0123456789") == std::strlen(d); }

enum class Mode { CONSOLE, XBOARD, UCI, BENCH, HELP, VERSION, WRONG };

// What the arguments ask for; the first argument names the mode, only
// bench takes one more (its depth). For WRONG, `wrong` gets the first
// argument not accepted.
Mode modeOf(int argc, char** argv, const char** wrong = nullptr) {
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) return Mode::CONSOLE;
    auto refuse = [wrong](const char* arg) {
        if (wrong) *wrong = arg;
        return Mode::WRONG;
    };
    const std::string a = argv[1];
    if (a == "bench") {
        if (argc == 2) return Mode::BENCH;
        if (!isNumber(argv[2])) return refuse(argv[2]);
        return argc == 3 ? Mode::BENCH : refuse(argv[3]);
    }
    Mode mode;
    if (a == "-xboard")
        mode = Mode::XBOARD;
    else if (a == "-uci")
        mode = Mode::UCI;
    else if (a == "-h" || a == "--help")
        mode = Mode::HELP;
    else if (a == "--version")
        mode = Mode::VERSION;
    else
        return refuse(argv[1]);
    return argc > 2 ? refuse(argv[2]) : mode;
}

// Runs before the global objects are built (they print the start-up report,
// empty zelk.log and may write kedb.kpk): the answers that end the program
// at once come alone. glibc hands the arguments to such functions.
__attribute__((constructor(101))) void answerAtOnce(int argc, char** argv, char**) {
    const char* wrong = "";
    switch (modeOf(argc, argv, &wrong)) {
        case Mode::HELP:
            std::fputs(usage, stdout);
            std::exit(0);
        case Mode::VERSION:
            std::printf("Zelk %s\n", ZELK_VERSION);
            std::exit(0);
        case Mode::WRONG:
            std::fprintf(stderr, "zelk: unknown argument '%s'\n\n%s", wrong, usage);
            std::exit(2);
        default:
            break;
    }
}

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
    const Mode mode = modeOf(argc, argv);
    if (mode == Mode::XBOARD) return runXBoard(opts, true);
    if (mode == Mode::UCI) return runUCI(opts, "");

    Controller& ctl = Controller::controller;
    // zelk bench [depth]: the benchmark, then the program ends.
    if (mode == Mode::BENCH) {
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
