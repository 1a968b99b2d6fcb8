// Win At Chess at a fixed time per position: how many the search solves.
// Usage: wac_solve [milliseconds per position] [epd file, "" for WAC] [part/parts]
// With part/parts (0/3, 1/3, 2/3) only every parts-th position from the
// part-th is searched, so that several processes can share a suite.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "core/options.h"
#include "core/teestream.h"
#include "notation/notation.h"
#include "search/search.h"

int main(int argc, char** argv) {
    const long ms = argc > 1 ? std::atol(argv[1]) : 1000;
    const std::string file =
        argc > 2 && *argv[2] ? argv[2] : std::string(ZELK_TEST_DATA) + "/wac.epd";
    int part = 0, parts = 1;
    if (argc > 3 && (std::sscanf(argv[3], "%d/%d", &part, &parts) != 2 || parts < 1 || part < 0 ||
                     part >= parts)) {
        std::fprintf(stderr, "wac_solve: part/parts expected, e.g. 0/3\n");
        return 2;
    }
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "wac_solve: cannot read %s\n", file.c_str());
        return 2;
    }
    GlobalGameOptions* o = GlobalGameOptions::getHandle();
    o->xboardMode = 1;
    o->post = false;
    Board& b = Board::board;
    Search s(&b);
    s.pollInput = false;
    int solved = 0, total = 0, index = -1;
    std::string unsolved;
    for (std::string line; std::getline(in, line);) {
        std::string id;
        Notation::OpCodeEnum op;
        std::vector<Move> moves;
        std::cout.setstate(std::ios::failbit);
        out.setstate(std::ios::failbit);
        const bool ok = Notation::load_epdline(line, id, op, moves, &b);
        std::cout.clear();
        out.clear();
        if (!ok || op == Notation::OPCODE_NONE) continue;
        if (++index % parts != part) continue;
        b.gen(0, true);
        int depth = 0;
        long solvedTime = -1;
        s.go(ms, depth, false, 500, &moves, solvedTime, op == Notation::OPCODE_BM);
        ++total;
        if (moveInList(s.pv[0][0].move, moves) == (op == Notation::OPCODE_BM))
            ++solved;
        else
            unsolved += " " + id + "(" + s.pv[0][0].move.toString() + ")";
    }
    std::printf("wac: %d of %d solved at %ld ms each\n", solved, total, ms);
    std::printf("  unsolved:%s\n", unsolved.c_str());
    return 0;
}
