#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/options.h"
#include "eval_helpers.h"

namespace {

// The colour-mirrored position: ranks reversed, colours and side to move
// exchanged, castling rights swapped, the en-passant square mirrored.
std::string mirrorFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castle, ep, half = "0", move = "1";
    in >> placement >> side >> castle >> ep >> half >> move;
    std::vector<std::string> ranks;
    std::stringstream ps(placement);
    for (std::string r; std::getline(ps, r, '/');) ranks.push_back(r);
    std::string out;
    for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
        for (char c : *it) out += std::isalpha(static_cast<unsigned char>(c)) ? (c ^ 32) : c;
        if (it + 1 != ranks.rend()) out += '/';
    }
    std::string rights;
    for (char c : std::string("KQkq")) {
        char from = c ^ 32;  // the right of the other colour moves here
        if (castle.find(from) != std::string::npos) rights += c;
    }
    if (rights.empty()) rights.push_back('-');
    if (ep != "-" && ep.size() == 2) ep[1] = char('1' + '8' - ep[1]);
    std::ostringstream fenOut;
    fenOut << out << (side == "w" ? " b " : " w ") << rights << ' ' << ep << ' ' << half << ' '
           << move;
    return fenOut.str();
}

// The FEN part of every perft.epd line and every distinct san.tsv position.
std::vector<std::string> referencePositions() {
    std::vector<std::string> fens;
    std::set<std::string> seen;
    std::ifstream epd(std::string(ZELK_TEST_DATA) + "/perft.epd");
    for (std::string line; std::getline(epd, line);) {
        std::string fen = line.substr(0, line.find(';'));
        if (!fen.empty() && seen.insert(fen).second) fens.push_back(fen);
    }
    std::ifstream san(std::string(ZELK_TEST_DATA) + "/san.tsv");
    std::string line;
    std::getline(san, line);  // header
    while (std::getline(san, line)) {
        std::string fen = line.substr(0, line.find('\t'));
        if (!fen.empty() && seen.insert(fen).second) fens.push_back(fen);
    }
    // Lone rook pawns with bishops of both colours: the wrong-rook-pawn rule
    // has to read the same for either colour.
    for (const char* fen : {"8/6k1/8/8/7P/8/8/2BBK3 w - - 0 1", "8/1k6/8/8/P7/8/8/K1BB4 b - - 0 1",
                            "8/6k1/8/8/7P/8/8/3BK3 w - - 0 1", "8/1k6/8/8/P7/8/8/K1B5 w - - 0 1"})
        fens.push_back(fen);
    return fens;
}

TEST(EvalSymmetryTest, MirrorHelperSwapsEverything) {
    EXPECT_EQ(mirrorFen("r3k2r/8/8/3Pp3/8/8/8/R3K2R w Kq e6 0 1"),
              "r3k2r/8/8/8/3pP3/8/8/R3K2R b Qk e3 0 1");
}

TEST(EvalSymmetryTest, MirroredPositionsScoreTheSame) {
    const std::vector<std::string> fens = referencePositions();
    ASSERT_GT(fens.size(), 200u);
    // Both weight sets: the built-in one and the tuned one (feature w); and
    // the king danger (g) and threat (o) terms, whose zones, checks and
    // outposts face each side's way.
    const auto saved = Features::on;
    for (int set = 0; set < 4; ++set) {
        const bool tuned = set == 1;
        Features::on[Features::TUNED_EVAL] = tuned;
        Features::on[Features::KING_DANGER] = set >= 2;
        Features::on[Features::THREATS] = set == 3;
        for (const std::string& fen : fens) {
            const int original = Eval::evalObject.eval(setUp(fen), -100000, 100000);
            const std::string mirrored = mirrorFen(fen);
            EXPECT_EQ(Eval::evalObject.eval(setUp(mirrored), -100000, 100000), original)
                << fen << "  /  " << mirrored << (tuned ? " (tuned)" : "")
                << (set >= 2 ? " (king danger)" : "") << (set == 3 ? " (threats)" : "");
        }
    }
    Features::on = saved;
}

}  // namespace
