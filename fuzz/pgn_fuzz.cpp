// libFuzzer target: any bytes as a PGN file, read game after game to its end.
// Seed corpus: tests/data/pgn.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "notation/pgnparse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/zelk_pgn_fuzz_" + std::to_string(getpid()) + ".pgn";
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    PGN_Parser& p = PGN_Parser::singlePGN_Parser;
    // The log is written too, so its code runs; its contents do not matter.
    p.create("/dev/null");
    try {
        p.findfirst(path.c_str());
    } catch (const ParseErrorException&) {
    }
    // Failed games are skipped; each round consumes at least one token.
    for (int games = 0; games < 100000 && !p.end_of_pgn_db(); ++games) {
        try {
            p.findnext();
        } catch (const ParseErrorException&) {
        }
    }
    return 0;
}
