// Any bytes as a PGN file, read game after game to its end.
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_util.h"
#include "notation/pgnparse.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    path = "/tmp/zelk_fuzz_pgn_" + std::to_string(getpid()) + ".pgn";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;
    PGN_Parser& p = PGN_Parser::singlePGN_Parser;
    // The log is written too, so that its code runs.
    p.create("/dev/null");
    try {
        p.findfirst(path.c_str());
    } catch (const ParseErrorException&) {
    }
    fuzz::checkBoard(input);
    // A failed game is skipped by the next read: every round consumes input.
    for (int games = 0; games < 100000 && !p.end_of_pgn_db(); ++games) {
        try {
            p.findnext();
        } catch (const ParseErrorException& e) {
            if (e.code == 3) fuzz::failure("database state: " + e.message, input);
        }
        fuzz::checkBoard(input);
    }
    return 0;
}
