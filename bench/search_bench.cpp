// Search speed and time to depth over a fixed set of middlegame positions
// from engine games: every position from a fresh table to a fixed depth.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "core/options.h"
#include "core/teestream.h"
#include "search/search.h"

int main(int argc, char** argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : 9;
    std::ifstream in(std::string(ZELK_BENCH_DATA) + "/middlegames.fen");
    std::vector<std::string> fens;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) fens.push_back(l);
    if (fens.empty()) {
        std::cerr << "no positions" << std::endl;
        return 1;
    }
    // Silence: the XBoard form without "post" and without a log.
    GlobalGameOptions* o = GlobalGameOptions::getHandle();
    o->xboardMode = 1;
    o->post = false;
    Board& b = Board::board;
    Search s(&b);
    s.pollInput = false;
    int64_t total = 0;
    double seconds = 0;
    std::vector<double> times;
    std::cout.setstate(std::ios::failbit);  // the set-up lines
    out.setstate(std::ios::failbit);        // the set-up lines
    for (std::string fen : fens) {
        b.load_fen(fen);
        b.gen(0, true);
        int reached = 0;
        long solved = 0;
        const auto t0 = std::chrono::steady_clock::now();
        s.go(1L << 40, reached, false, depth, nullptr, solved, false);
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += s.nodes + s.qnodes;
        seconds += t;
        times.push_back(t);
    }
    std::cout.clear();
    out.clear();
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("search: %zu positions to depth %d\n", n, depth);
    std::printf("  nodes (signature) = %lld\n", static_cast<long long>(total));
    std::printf("  time = %.2f s, speed = %.0f nodes/s\n", seconds, double(total) / seconds);
    std::printf("  median time to depth %d = %.3f s (max %.3f s)\n", depth, median, times.back());
    return 0;
}
