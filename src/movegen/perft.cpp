// Perft: the leaf count of the legal move tree, with timing.
#include "movegen/perft.h"

#include "board/board.h"
#include "core/teestream.h"
#include "core/tools.h"

void Perft::perft(int depth, int ply) {
    if (depth <= 0) {
        ++nodes;
        return;
    }
    Board& b = *board;
    const bool check = b.kingAttacked(b.sideToMove);
    if (check)
        b.genKingEvasions(ply);
    else
        b.gen(ply, true);
    const MoveStack& list = b.stacks[ply];
    const int n = list.moveCount;
    // Evasions are legal as generated.
    if (check && depth == 1) {
        nodes += n;
        return;
    }
    const U64 pinned = check ? 0 : b.pinnedPieces();
    for (int i = 0; i < n; ++i) {
        const Move m = list.moves[i];
        if (!check && !b.legalOutOfCheck(m, pinned)) continue;
        if (depth == 1) {
            ++nodes;  // the last ply is counted, not played
            continue;
        }
        b.makemove(m);
        perft(depth - 1, ply + 1);
        b.takebackmove();
    }
}

void Perft::run(int depth) {
    Board& b = *board;
    if (depth < 0) depth = 0;
    if (depth > MAX_DEPTH) depth = MAX_DEPTH;
    // The console's move list of ply 0 is left as it was.
    const MoveStack saved = b.stacks[0];
    MoveStack* savedGenStack = b.genStack;
    const U64 savedEmpty = b.emptySquares;
    b.ensureRecordRoom();

    nodes = 0;
    const int64_t start = monotonic_us();
    perft(depth, 0);
    const int64_t micros = monotonic_us() - start;

    b.stacks[0] = saved;
    b.genStack = savedGenStack;
    b.emptySquares = savedEmpty;

    out << "PERFT ... DEPTH = " << depth << std::endl << std::endl;
    out << "NODES       = " << nodes << std::endl;
    out << "TIME USED   = " << fixedText(static_cast<double>(micros) / 1e6, 6) << std::endl;
    out << "NODES/SEC   = " << static_cast<int64_t>(perSecond(static_cast<double>(nodes), micros))
        << std::endl;
    out << std::endl;
}
