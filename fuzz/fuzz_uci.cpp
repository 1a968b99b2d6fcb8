// A short UCI session, one protocol line per input line. Every "go" is bounded
// to a few nodes and never waits for "stop"; a line starting with ">" arrives
// while a (ponder) search runs, as the search's input poll hands it over.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>

#include "board/board.h"
#include "board/hash.h"
#include "controller/controller.h"
#include "core/tools.h"
#include "fuzz_util.h"
#include "uci/uci.h"

namespace {

constexpr size_t maxLines = 16, maxLineLength = 300;
constexpr int maxNodes = 16;

// "go" without the words that wait for the GUI, with a node limit of at most
// maxNodes; the command is found as the interface finds it (stray words first).
std::string bounded(const std::string& line) {
    std::string arg;
    const UCIInterface::UCICommand* cmd = UCIInterface::snglInstance.parseCmd(line, arg);
    const std::string op = cmd ? cmd->name : "";
    if (op == "setoption") {
        // The table size is the GUI's to choose; here it stays within the fuzzer's memory.
        std::string lower = arg;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        const bool size =
            lower.find("hash") != std::string::npos && lower.find("value") != std::string::npos;
        return size ? "setoption name Hash value 1" : line;
    }
    if (op != "go") return line;
    std::istringstream in(arg);
    std::string word, out;
    int nodes = maxNodes;
    while (in >> word) {
        if (word == "infinite" || word == "ponder") continue;
        if (word == "nodes") {
            std::string v;
            in >> v;
            const int n = StringTools::toInt(v);
            if (n > 0 && n < nodes) nodes = n;
            continue;
        }
        out += " " + word;
    }
    // The limit comes first: no stray keyword before it can take its number.
    return "go nodes " + std::to_string(nodes) + out;
}

std::ostringstream sink;
// The table of the fuzzer's zelk.ini (the smallest): a Hash line builds 1 MB,
// whose clearing at every "ucinewgame" would cost more than the session.
long smallTable = 0;

void keepTableSmall() {
    Hash* tt = Controller::controller.board->hashTable.get();
    if (tt->maxEntries * long(sizeof(TTe)) > smallTable) tt->resize(smallTable);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    // An input that stays open and empty: the search's poll finds nothing,
    // and nothing may read from it.
    int fds[2];
    if (pipe(fds) == 0) dup2(fds[0], 0);
    smallTable = long(Controller::controller.board->hashTable->maxEntries * sizeof(TTe));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    UCIInterface& uci = UCIInterface::snglInstance;
    uci.protocol = &sink;
    uci.reset();
    uci.handleLine("ucinewgame");
    fuzz::forEachLine(input, maxLines, maxLineLength, [&](const std::string& line) {
        if (!line.empty() && line[0] == '>') {
            uci.searching = uci.pondering = true;
            uci.lineDuringSearch(line.substr(1));
        } else {
            uci.handleLine(bounded(line));
        }
        uci.reset();
        keepTableSmall();
        fuzz::checkBoard(input);
        sink.str("");
        return true;
    });
    return 0;
}
