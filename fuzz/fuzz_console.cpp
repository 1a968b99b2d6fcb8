// A short sequence of console lines, one per input line, from a new game.
// Commands that search or run long are skipped, so every input stays quick;
// commands added later are bounded the same way (extend `unbounded`).
#include <cstdint>
#include <set>
#include <string>

#include "controller/controller.h"
#include "core/tools.h"
#include "fuzz_util.h"

namespace {

constexpr size_t maxLines = 16, maxLineLength = 300;
// perft 3 of a position with nine queens is tens of millions of nodes.
constexpr int maxPerftDepth = 2;

// Searches, suites, book and database builders: bounded only by time or input size.
const std::set<std::string> unbounded = {
    "go",         "s",    "analyze", "a",       "ponder", "runepd",   "testmo",  "create_kedb",
    "createbook", "PGN",  "PGNnext", "PGNscan", "pgn",    "loadbook", "level",   "st",
    "settime",    "time", "sset",    "info",    "xboard", "uci",      "usermove"};

bool bounded(const std::string& line) {
    std::string op, arg;
    StringTools::splitToOpArg(StringTools::trim(line), op, arg);
    if (unbounded.count(op)) return false;
    if (op == "perft") return !arg.empty() && StringTools::toInt(arg) <= maxPerftDepth;
    if (op == "dd") return arg.empty() || arg[0] != 'i';  // an engine move is a search
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Controller& ctl = Controller::controller;
    ctl.command("new");
    fuzz::forEachLine(input, maxLines, maxLineLength, [&](const std::string& line) {
        if (!bounded(line)) return true;
        try {
            ctl.command(line);
        } catch (const BadCmdException&) {
        }
        fuzz::checkBoard(input);
        return true;
    });
    return 0;
}
