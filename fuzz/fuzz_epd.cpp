// One EPD line: set-up plus id and am/bm operations.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_util.h"
#include "notation/notation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Board& b = Board::board;
    b.initialize();
    std::string id;
    Notation::OpCodeEnum op;
    std::vector<Move> moves;
    const bool ok = Notation::load_epdline(input, id, op, moves, &b);
    fuzz::checkBoard(input);
    if (!ok) return 0;
    // Every move read must be playable in the position set up.
    b.gen(0, true);
    for (const Move& m : moves) {
        if (!b.makeSaveMove(m)) fuzz::failure("EPD move not legal: " + m.toString(), input);
        b.takebackmove();
    }
    fuzz::checkBoard(input);
    return 0;
}
