// Full evaluations per second over a set of positions, pawn table warm.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "board/board.h"
#include "eval/eval.h"
#include "eval/eval_snapshot.h"
#include "notation/notation.h"

namespace {

using Snapshot = EvalSnapshot;

Snapshot take(const Board& b) { return EvalSnapshot::take(b); }
void put(Board& b, const Snapshot& s) { s.put(b); }

// Every position of the main lines of the pgn/ games, as snapshots.
void skipTo(const std::string& t, size_t& i, char close) {
    // Without a closing character the index goes to the end of the text, which ends the caller's
    // loop.
    size_t j = t.find(close, i);
    i = j == std::string::npos ? t.size() : j + 1;
}

// Plays one movetext token; false when it is no move here.
bool playToken(Board& b, const std::string& tok) {
    Notation::SAN_ParseError err;
    Move m = Notation::san_to_move(tok, err, &b);
    // SAN is tried first, coordinates only when it gives no move. Four characters are the least
    // that the indexing below needs.
    if (m.isNull() && tok.size() >= 4) {  // coordinate notation, e.g. e2e4 or e7e8q
        // Squares count from a8 = 0 along the ranks down to h1 = 63: e2 is 4 + 8 * 6 = 52 and e4
        // is 4 + 8 * 4 = 36.
        int from = (tok[0] - 'a') + 8 * ('8' - tok[1]), to = (tok[2] - 'a') + 8 * ('8' - tok[3]);
        // The index is the piece code, so this fits only while KNIGHT to QUEEN run from 2 to 5 in
        // the order n, b, r, q.
        static const char promo[] = "..nbrq";
        int prom = 0;
        if (tok.size() == 5)
            for (int p = KNIGHT; p <= QUEEN; ++p)
                if (tok[4] == promo[p]) prom = p;
        // The range test comes before the casts, where a negative square would wrap to a
        // valid-looking unsigned char. The move is looked up in stacks[0], so the list must have
        // been generated for the current position.
        if (from >= 0 && from < 64 && to >= 0 && to < 64)
            m = b.stacks[0].findMove(static_cast<unsigned char>(from),
                                     static_cast<unsigned char>(to),
                                     static_cast<unsigned char>(prom));
        if (!m.isNull() && !b.makeSaveMove(m)) return false;
        if (!m.isNull()) {
            // Refills stacks[0] for the next token, which is matched against the new position.
            b.gen(0, true);
            return true;
        }
        return false;
    }
    if (m.isNull()) return false;
    b.makemove(m);
    b.gen(0, true);
    return true;
}

// Scans the text once, character by character, and appends a snapshot of each game's start and one
// after each move played. The state is two flags: inGame is cleared by a tag and set by the first
// move after it, and dead drops the remaining moves of a game whose token could not be played.
void addGames(const std::string& path, std::vector<Snapshot>& out) {
    std::ifstream in(path, std::ios::binary);
    std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Board& b = Board::board;
    bool inGame = false, dead = false;
    // Called at the first move token and not at the tag, so a run of tag pairs starts one game and
    // tags without moves add no position.
    auto newGame = [&]() {
        b.initialize();
        b.gen(0, true);
        out.push_back(take(b));
        inGame = true;
        dead = false;
    };
    size_t i = 0;
    while (i < t.size()) {
        char c = t[i];
        if (c == '[') {  // a tag pair: a new game once moves have been read
            if (inGame) inGame = false;
            skipTo(t, i, ']');
        } else if (c == '{') {
            skipTo(t, i, '}');
        } else if (c == ';') {
            skipTo(t, i, '\n');
        } else if (c == '(') {  // variations, nested
            int depth = 0;
            // The break leaves i on the matching bracket and the increment after the loop steps
            // over it. In "(a (b) c)" the depth goes 1, 2, 1, 0, so the whole text is skipped as
            // one variation.
            for (; i < t.size(); ++i) {
                if (t[i] == '(') ++depth;
                if (t[i] == ')' && --depth == 0) break;
            }
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c)) || (unsigned char)c >= 0x80) {
            ++i;
        } else {
            size_t j = i;
            while (j < t.size() && !std::isspace(static_cast<unsigned char>(t[j])) && t[j] != '{' &&
                   t[j] != '(' && t[j] != ')' && t[j] != ';')
                ++j;
            std::string tok = t.substr(i, j - i);
            i = j;
            // Annotation codes and results carry no move. A result leaves inGame set; the next tag
            // is what ends the game.
            if (tok[0] == '$' || tok == "1-0" || tok == "0-1" || tok == "1/2-1/2" || tok == "*")
                continue;
            // "12.e4" has k = 2 after the digits and 3 after the dot, leaving "e4". "12..." leaves
            // nothing and is dropped below, a bare "12" is skipped, and "0-0" stays whole because
            // no dot follows its digit.
            size_t k = 0;  // strip a move number "12." or "12..."
            while (k < tok.size() && std::isdigit(static_cast<unsigned char>(tok[k]))) ++k;
            if (k && k < tok.size() && tok[k] == '.') {
                while (k < tok.size() && tok[k] == '.') ++k;
                tok = tok.substr(k);
            } else if (k == tok.size()) {
                continue;
            }
            if (tok.empty()) continue;
            if (!inGame) newGame();
            if (dead) continue;
            if (!playToken(b, tok)) {
                dead = true;  // a null move or an unreadable token ends the game here
                continue;
            }
            out.push_back(take(b));
        }
    }
}

// FEN part of each line: up to the first ';' or tab.
void addFens(const std::string& path, bool header, std::vector<std::string>& fens) {
    std::ifstream in(path);
    std::string line;
    if (header) std::getline(in, line);
    while (std::getline(in, line)) {
        // With neither separator in the line, find_first_of gives npos and substr keeps the whole
        // line.
        std::string fen = line.substr(0, line.find_first_of(";\t"));
        if (!fen.empty()) fens.push_back(fen);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Positions: every ply of the games in tests/data/pgn (or the folder given),
    // or with "--fens" the positions of eval.tsv and perft.epd.
    Board& b = Board::board;
    const std::string data = ZELK_TEST_DATA;
    std::vector<Snapshot> positions;
    std::string source;
    if (argc > 1 && std::string(argv[1]) == "--fens") {
        std::vector<std::string> fens;
        addFens(data + "/eval.tsv", true, fens);
        addFens(data + "/perft.epd", false, fens);
        for (std::string fen : fens)
            if (b.load_fen(fen)) positions.push_back(take(b));
        source = "eval.tsv + perft.epd";
    } else {
        std::string dir = argc > 1 ? argv[1] : data + "/pgn";
        std::vector<std::string> files;
        for (const auto& f : std::filesystem::directory_iterator(dir))
            if (f.path().extension() == ".pgn") files.push_back(f.path().string());
        // A directory iterator promises no order; sorting makes each run visit the positions in
        // the same sequence.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) addGames(f, positions);
        source = "every ply of " + std::to_string(files.size()) + " pgn files in " + dir;
    }
    if (positions.empty()) {
        std::fprintf(stderr, "no positions\n");
        return 1;
    }

    Eval& ev = Eval::evalObject;
    // Collects the scores and is printed as the checksum, so the compiler cannot drop the
    // evaluations as unused.
    long long sink = 0;
    for (const Snapshot& s : positions) put(b, s), sink += ev.eval(&b, -100000, 100000);  // warm
    // Aims at about 20 million evaluations whatever the size of the set: 30,000 positions give 666
    // + 1 = 667 passes. The added one keeps at least one pass for a huge set, and the empty set
    // has already returned above.
    const int passes = 20000000 / int(positions.size()) + 1;
    auto t0 = std::chrono::steady_clock::now();
    for (int p = 0; p < passes; ++p)
        for (const Snapshot& s : positions) put(b, s), sink += ev.eval(&b, -100000, 100000);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The harness alone (switching positions), to tell its share.
    auto t1 = std::chrono::steady_clock::now();
    // Repeats the same passes with only a read of the material in place of the evaluation, so its
    // time can be subtracted from the first measurement.
    for (int p = 0; p < passes; ++p)
        for (const Snapshot& s : positions) put(b, s), sink += b.material;
    double harness = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    double n = double(passes) * double(positions.size());
    std::printf("positions: %zu (%s)\n", positions.size(), source.c_str());
    std::printf("evaluations: %.0f in %.3f s: %.2f million per second (checksum %lld)\n", n, secs,
                n / secs / 1e6, sink);
    // The lower bound of 1e-9 s keeps the division valid if timer noise makes the harness appear
    // as slow as the whole run.
    std::printf(
        "  of which switching positions %.3f s (%.1f %%): the evaluation alone %.2f million "
        "per second\n",
        harness, 100 * harness / secs, n / std::max(secs - harness, 1e-9) / 1e6);
    return 0;
}
