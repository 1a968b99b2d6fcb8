// SAN input on a few fixed positions: the first byte picks the position, the
// rest is the move text. A move read must be legal and play cleanly.
#include <cstdint>
#include <string>

#include "fuzz_util.h"
#include "notation/notation.h"

namespace {
const char* const positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
    "n1n3k1/1P1P4/8/8/8/8/1p1p4/N1N2K2 b - - 0 1",
    "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
    "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
};
constexpr int nPositions = sizeof positions / sizeof positions[0];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    Board& b = Board::board;
    std::string fen = positions[data[0] % nPositions];
    if (!b.load_fen(fen)) fuzz::failure("fixed position refused", fen);
    b.gen(0, true);
    Notation::SAN_ParseError err;
    const Move m = Notation::san_to_move(input.substr(1), err, &b);
    fuzz::checkBoard(input);
    if (err != Notation::SAN_OK) return 0;
    if (!b.makeSaveMove(m)) fuzz::failure("SAN gave an illegal move " + m.toString(), input);
    b.takebackmove();
    fuzz::checkBoard(input);
    return 0;
}
