// FEN set-up: whatever is accepted is a sound board whose moves all make,
// take back, and read back from their SAN text.
#include <cstdint>
#include <string>

#include "fuzz_util.h"
#include "notation/notation.h"

// Loads the input as a FEN and stops early if it is refused. Otherwise it makes and takes back
// each generated move, and sends the legal ones through SAN and back, with a board check before
// and after the whole round.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Board& b = Board::board;
    std::string fen = input;
    if (!b.load_fen(fen)) return 0;
    fuzz::checkBoard(input);
    b.gen(0, true);
    const MoveStack list = b.stacks[0];
    if (list.moveCount >= MAX_MOVES) fuzz::failure("move list full", input);
    for (int i = 0; i < list.moveCount; ++i) {
        const Move m = list.moves[i];
        // Written before the move is made, since SAN describes it from the position it is played
        // in.
        const std::string san = Notation::move_to_san(m, &b);
        b.makemove(m);
        const bool legal = b.positionLegal();
        if (legal) {
            b.gen(1, true);
            if (b.stacks[1].moveCount >= MAX_MOVES) fuzz::failure("reply list full", input);
        }
        b.takebackmove();
        // Restores the list from the copy, so that reading the SAN starts from the moves generated
        // for this position.
        b.stacks[0] = list;
        if (!legal) continue;
        Notation::SAN_ParseError err;
        const Move back = Notation::san_to_move(san, err, &b);
        if (err != Notation::SAN_OK || back != m)
            fuzz::failure("SAN " + san + " does not read back as " + m.toString(), input);
    }
    fuzz::checkBoard(input);
    return 0;
}
