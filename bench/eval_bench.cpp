// Full evaluations per second over a set of positions, pawn table warm.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "eval/eval.h"

namespace {

// What the evaluation reads of a board, so that positions can be switched
// without a set-up (which would also empty the pawn table).
struct Snapshot {
    ColorEnum side;
    int wk, bk, castle;
    bool wCastled, bCastled;
    uint32_t zp1, zp2;
    U64 sets[21];
    int wCount[7], bCount[7];
    int nW, nB, material, wSet, bSet;
};

U64* setsOf(Board& b, int i) {
    U64* all[21] = {&b.wPieces,     &b.bPieces,   &b.wPiec90C,  &b.bPiec90C, &b.wPiec45C,
                    &b.bPiec45C,    &b.wPiec45AC, &b.bPiec45AC, &b.wPawns,   &b.bPawns,
                    &b.wRooks,      &b.bRooks,    &b.wQueens,   &b.bQueens,  &b.wBishops,
                    &b.bBishops,    &b.wKnights,  &b.bKnights,  &b.wKing,    &b.bKing,
                    &b.emptySquares};
    return all[i];
}

Snapshot take(Board& b) {
    Snapshot s;
    s.side = b.sideToMove, s.wk = b.whiteKingSq, s.bk = b.blackKingSq, s.castle = b.castleRights;
    s.wCastled = b.whiteCastled, s.bCastled = b.blackCastled, s.zp1 = b.zp1, s.zp2 = b.zp2;
    for (int i = 0; i < 21; ++i) s.sets[i] = *setsOf(b, i);
    std::memcpy(s.wCount, b.whiteCount, sizeof s.wCount);
    std::memcpy(s.bCount, b.blackCount, sizeof s.bCount);
    s.nW = b.nWhitePieces, s.nB = b.nBlackPieces, s.material = b.material;
    s.wSet = b.whitePieceSet, s.bSet = b.blackPieceSet;
    return s;
}

void put(Board& b, const Snapshot& s) {
    b.sideToMove = s.side, b.whiteKingSq = s.wk, b.blackKingSq = s.bk, b.castleRights = s.castle;
    b.whiteCastled = s.wCastled, b.blackCastled = s.bCastled, b.zp1 = s.zp1, b.zp2 = s.zp2;
    for (int i = 0; i < 21; ++i) *setsOf(b, i) = s.sets[i];
    std::memcpy(b.whiteCount, s.wCount, sizeof s.wCount);
    std::memcpy(b.blackCount, s.bCount, sizeof s.bCount);
    b.nWhitePieces = s.nW, b.nBlackPieces = s.nB, b.material = s.material;
    b.whitePieceSet = s.wSet, b.blackPieceSet = s.bSet;
}

// FEN part of each line: up to the first ';' or tab.
void addFens(const std::string& path, bool header, std::vector<std::string>& fens) {
    std::ifstream in(path);
    std::string line;
    if (header) std::getline(in, line);
    while (std::getline(in, line)) {
        std::string fen = line.substr(0, line.find_first_of(";\t"));
        if (!fen.empty()) fens.push_back(fen);
    }
}

}  // namespace

int main() {
    Board& b = Board::board;
    std::vector<std::string> fens;
    const std::string data = ZELK_TEST_DATA;
    addFens(data + "/eval.tsv", true, fens);
    addFens(data + "/perft.epd", false, fens);
    std::vector<Snapshot> positions;
    for (std::string fen : fens)
        if (b.load_fen(fen)) positions.push_back(take(b));

    Eval& ev = Eval::evalObject;
    long long sink = 0;
    for (const Snapshot& s : positions) put(b, s), sink += ev.eval(&b, -100000, 100000);  // warm
    const int passes = 20000000 / int(positions.size()) + 1;
    auto t0 = std::chrono::steady_clock::now();
    for (int p = 0; p < passes; ++p)
        for (const Snapshot& s : positions) put(b, s), sink += ev.eval(&b, -100000, 100000);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double n = double(passes) * double(positions.size());
    std::printf("positions: %zu (eval.tsv + perft.epd)\n", positions.size());
    std::printf("evaluations: %.0f in %.3f s: %.2f million per second (checksum %lld)\n", n, secs,
                n / secs / 1e6, sink);
    return 0;
}
