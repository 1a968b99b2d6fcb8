// bench [depth]: a fixed set of positions, each searched from empty tables
// to a fixed depth; the node total is the search's signature.
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>

#include "board/board.h"
#include "board/hash.h"
#include "controller/controller.h"
#include "core/console_redirect.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "search/search.h"

namespace {

// Middlegames from engine games and well-known test positions, then endgames
// (pawn, rook, minor-piece, queen and the recognizers' material).
constexpr const char* BENCH_POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/p2b1pp1/1q1np2p/2p5/Q1pP4/4P3/1P1NBPPP/R3K2R w KQ - 0 16",
    "r2q1rk1/p4p1p/bp2p1p1/3pP2n/P1PQ4/2P2P2/4B1PP/R1B2RK1 w - - 0 16",
    "r2qr1k1/1ppb1pp1/p2b1n1p/3pNn2/3P1B2/P6P/1PP1BPP1/RN1Q1RK1 w - - 5 16",
    "2r1k2r/pp1bbp2/4pn1p/n2pN1p1/P1pP2PP/2q1P1B1/3N1PB1/R2Q1RK1 w k - 2 16",
    "r3k2r/pp3p1p/1q6/3pb3/3p4/3Q4/PPP1KPPP/R3R3 w kq - 0 16",
    "r1b2rk1/1p1q2pp/2p1p3/p1P3B1/1b1Pp2P/6P1/PPQ2P2/R4KNR w - - 0 16",
    "r2r2k1/pp2ppbn/2n1q1pp/2p1P3/P2p4/2PP2P1/1P2QPBP/R1B1NRK1 w - - 0 16",
    "r1bqr1k1/1pp1npb1/4pnpp/p2pN3/2PP4/1PN1P1P1/P1Q2PBP/1RBR2K1 w - - 5 16",
    "r1b1qrk1/2nn1pbp/pp1p2p1/2pP4/P3PP2/2NB1N1P/1P3BP1/R2Q1RK1 w - - 0 16",
    "r1b2rk1/1pp2pp1/2nbq2p/1R2p3/p1P5/P2P1NP1/1BQ1PPBP/5RK1 w - - 1 16",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2QK2R b KQ - 2 8",
    "r2qkb1r/pp1n1ppp/2p1pn2/3p1b2/2PP4/1QN1PN2/PP3PPP/R1B1KB1R b KQkq - 1 7",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "2r3k1/5pp1/4p2p/1p1bP3/3P4/1B3P2/5KPP/2R5 w - - 0 30",
    "8/5pk1/6p1/2N5/5P2/6PK/2b5/8 b - - 0 40",
    "6k1/5p2/6p1/8/7p/8/6PP/6K1 b - - 0 45",
    "8/8/3k4/3p4/3P4/3K4/8/2Q5 w - - 0 50",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 60",
};

// Depth of `bench` without an argument: a few seconds in a release build.
constexpr int DEFAULT_BENCH_DEPTH = 8;
constexpr int MAX_BENCH_DEPTH = 30;
// The signature holds for this table size only; another is set for the run.
constexpr long BENCH_HASH_BYTES = 16L << 20;

// Everything the engine writes to the console goes nowhere while it lives.
class Silence : public ConsoleRedirect {
  public:
    Silence() : ConsoleRedirect(nowhere(), nowhere()) {}
};

// The engine as the bench found it, also when a position fails: input
// polling, the table size; the board ends in the initial position.
class BenchScope {
  public:
    BenchScope(Controller* c, Search* s)
        : owner(c),
          search(s),
          savedPoll(s->pollInput),
          savedBytes(long(c->board->hashTable->maxEntries * int64_t(sizeof(TTe)))) {
        search->pollInput = false;
        Silence quiet;
        if (savedBytes != BENCH_HASH_BYTES) owner->board->hashTable->resize(BENCH_HASH_BYTES);
    }
    ~BenchScope() {
        search->pollInput = savedPoll;
        Silence quiet;
        if (savedBytes != BENCH_HASH_BYTES) owner->board->hashTable->resize(savedBytes);
        std::string none;
        owner->commands["new"]->execute(none);
    }
    BenchScope(const BenchScope&) = delete;
    BenchScope& operator=(const BenchScope&) = delete;

  private:
    Controller* owner;
    Search* search;
    bool savedPoll;
    long savedBytes;
};

}  // namespace

void Controller::CmdBench::execute(std::string& arg) {
    const std::string text = StringTools::trim(arg);
    const int depth = text.empty() ? DEFAULT_BENCH_DEPTH : StringTools::toInt(text);
    if (depth < 1 || depth > MAX_BENCH_DEPTH)
        throw BadCmdException("Depth must be 1 to " + std::to_string(MAX_BENCH_DEPTH) + ": " + text,
                              2);
    Board* b = owner->board;
    Search* s = owner->search;
    BenchScope scope(owner, s);

    int64_t total = 0, elapsed = 0;
    int number = 0;
    for (const char* fen : BENCH_POSITIONS) {
        ++number;
        int reached = 0;
        long solved = 0;
        int64_t used = 0;
        {
            Silence quiet;
            std::string position = fen;
            if (!b->load_fen(position))  // empties both hash tables
                throw BadCmdException("Bench position " + std::to_string(number) + " refused", 2);
            b->gen(0, true);
            const int64_t start = monotonic_ms();
            s->go(1L << 40, reached, false, depth, nullptr, solved, false);
            used = monotonic_ms() - start;
        }
        const int64_t n = s->nodes + s->qnodes;
        total += n;
        elapsed += used;
        out << "Position " << number << ": " << n << " nodes" << std::endl;
    }
    out << std::endl;
    out << "Nodes searched  : " << total << std::endl;
    out << "Nodes/second    : " << (elapsed > 0 ? total * 1000 / elapsed : total * 1000)
        << std::endl;
}
