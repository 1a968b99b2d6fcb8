// A short sequence of XBoard protocol lines, one per input line, through the
// protocol loop from a new game. Every search ends after a few nodes:
// standard input is at its end (which ends searches at their first time check),
// the checks come every 16 nodes, and the clock settings are put back after each
// line so that no budget brings back the larger check interval of short searches.
#include <cstdint>
#include <string>

#include "board/board.h"
#include "board/hash.h"
#include "controller/controller.h"
#include "core/options.h"
#include "fuzz_util.h"
#include "search/search.h"
#include "xboard/xboard.h"

namespace {

constexpr size_t maxLines = 16, maxLineLength = 300;

void boundSearches() {
    Controller& ctl = Controller::controller;
    ctl.search->nodeMask = 15;
    ctl.timeMode = 1;
    ctl.movesPerControl = 40;
    ctl.baseTime = 300000;
    ctl.increment = 0;
    ctl.clock = 300000;
    ctl.movesLeft = 40;
}

// The table size is the front end's to choose; here it stays within the fuzzer's memory.
std::string bounded(const std::string& line) {
    if (line.rfind("memory", 0) == 0) return "memory 1";
    if (line.rfind("option", 0) == 0 && line.find("Hash") != std::string::npos)
        return "option Hash=1";
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    GlobalGameOptions::getHandle()->xboardMode = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    XBoardInterface& xb = XBoardInterface::snglInstance;
    GlobalGameOptions* opts = GlobalGameOptions::getHandle();
    opts->ponder = opts->post = true;
    xb.reset();
    xb.console("new");
    boundSearches();
    const int64_t hashSize = opts->hashSize;
    fuzz::forEachLine(input, maxLines, maxLineLength, [&](const std::string& line) {
        const bool goesOn = xb.processLine(bounded(line));
        fuzz::checkBoard(input);
        const int s = xb.state;
        if (s != XBoardInterface::STATE_WAITING && s != XBoardInterface::STATE_PLAYING &&
            s != XBoardInterface::STATE_FORCE && s != XBoardInterface::STATE_ANALYZE &&
            s != XBoardInterface::STATE_NEW_GAME && s != XBoardInterface::STATE_QUIT)
            fuzz::failure("state " + std::to_string(s), input);
        if (goesOn) boundSearches();
        return goesOn;
    });
    // A larger table would slow every later input down.
    if (opts->hashSize != hashSize) {
        opts->hashSize = hashSize;
        Board::board.hashTable->resize(long(hashSize));
    }
    return 0;
}
