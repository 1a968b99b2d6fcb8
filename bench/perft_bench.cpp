// Perft speed from Kiwipete, depth 5 (193,690,690 nodes), three runs,
// reported by the perft command's own lines.
#include <iostream>
#include <string>

#include "board/board.h"
#include "movegen/perft.h"

int main() {
    std::string fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    if (!Board::board.load_fen(fen)) return 1;
    Perft search(&Board::board);
    for (int i = 0; i < 3; ++i) {
        search.run(5);
        if (search.nodes != 193690690) {
            std::cout << "WRONG COUNT " << search.nodes << std::endl;
            return 1;
        }
    }
    return 0;
}
