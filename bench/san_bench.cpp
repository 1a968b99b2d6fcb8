// SAN conversions per second, both directions, over the positions of san.tsv.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "notation/notation.h"

namespace {

// One position with the SAN texts of its moves, so that the board is set up once for all of them.
struct Position {
    std::string fen;
    std::vector<std::string> sans;
};

// Takes the first column as the FEN and the last as the SAN, ignoring those between. Lines with
// fewer than two tabs are skipped. Only neighbouring rows with the same FEN are merged, so a FEN
// that returns later gets an entry of its own.
std::vector<Position> readTable() {
    std::ifstream in(std::string(ZELK_TEST_DATA) + "/san.tsv");
    std::vector<Position> table;
    std::string line;
    // Drops the header row.
    std::getline(in, line);
    while (std::getline(in, line)) {
        size_t a = line.find('\t'), b = line.rfind('\t');
        if (a == std::string::npos || b == a) continue;
        std::string fen = line.substr(0, a);
        if (table.empty() || table.back().fen != fen) table.push_back({fen, {}});
        table.back().sans.push_back(line.substr(b + 1));
    }
    return table;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main() {
    std::vector<Position> table = readTable();
    if (table.empty()) {
        std::fprintf(stderr, "san.tsv not found under %s\n", ZELK_TEST_DATA);
        return 1;
    }
    Board& board = Board::board;
    const int rounds = 20;
    long toSan = 0, fromSan = 0, failures = 0;
    std::chrono::steady_clock::duration tWrite{}, tRead{};
    for (const Position& p : table) {
        std::string fen = p.fen;
        if (!board.load_fen(fen)) return 1;
        board.gen(0, true);
        std::vector<Move> moves;
        Notation::SAN_ParseError err;
        // An untimed pass that gives the writing loop its moves, so that reading costs nothing
        // there.
        for (const std::string& s : p.sans) moves.push_back(Notation::san_to_move(s, err, &board));

        auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r)
            for (const std::string& s : p.sans) {
                Move m = Notation::san_to_move(s, err, &board);
                // Counted in each round: one SAN that cannot be read adds 20 failures.
                failures += err != Notation::SAN_OK || m.isNull();
                ++fromSan;
            }
        auto t1 = std::chrono::steady_clock::now();
        // Summing the lengths uses the strings, so the writing cannot be optimised away; a total
        // of zero counts as one more failure.
        size_t written = 0;
        for (int r = 0; r < rounds; ++r)
            for (const Move& m : moves) {
                written += Notation::move_to_san(m, &board).size();
                ++toSan;
            }
        auto t2 = std::chrono::steady_clock::now();
        // Set-up stays outside both intervals, as the clock starts only after the FEN is loaded
        // and the moves are read.
        tRead += t1 - t0;
        tWrite += t2 - t1;
        if (written == 0) ++failures;
    }
    std::printf("san_to_move: %ld conversions in %.3f s = %.0f per second\n", fromSan,
                seconds(tRead), fromSan / seconds(tRead));
    std::printf("move_to_san: %ld conversions in %.3f s = %.0f per second\n", toSan,
                seconds(tWrite), toSan / seconds(tWrite));
    std::printf("failures: %ld\n", failures);
    return failures ? 1 : 0;
}
