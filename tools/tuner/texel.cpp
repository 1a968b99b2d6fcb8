/*
 * Fits evaluation weights to game results by coordinate descent on the squared error between each
 * result and the sigmoid of the evaluation. Lines are set up on the global board, filtered for
 * quietness and stored as snapshots with their result and evaluation. addAllParams then gives each
 * adjustable weight the list of training samples it affects, and iterate tries each one up and
 * down, keeping a change that lowers the error. The lists hold indexes into the training samples,
 * so loading comes first. The stored evaluations must match the current weights whenever errors
 * are summed or compared, and evaluating overwrites the position on Board::board.
 */
#include "texel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "board/bbtables.h"
#include "board/board.h"
#include "board/phash.h"
#include "core/options.h"
#include "eval/eval.h"

namespace {

constexpr int WIDE = 1000000;  // a window no lazy exit can leave

// Swallows the set-up's progress lines.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

// The cast assigns the base part alone; the phase is added because addAllParams matches square
// weights to samples by it.
Texel::Snapshot take(const Board& b) {
    Texel::Snapshot s;
    static_cast<EvalSnapshot&>(s) = EvalSnapshot::take(b);
    s.phase = Eval::phase(&b);
    return s;
}

// A capture or promotion that wins material: the static evaluation would
// not be the position's value.
bool hasWinningCapture(Board& b) {
    b.genCaps(0);
    const MoveStack& st = b.stacks[0];
    for (int i = 0; i < st.moveCount; ++i) {
        const Move m = st.moves[i];
        // An even exchange, with a value of 0, does not count as winning. This test also spares
        // making the move just to check its legality.
        if (b.see(m) <= 0) continue;
        b.makemove(m);
        const bool legal = b.positionLegal();
        // Taken back before the result is used, so the board holds the original position on either
        // way out; addLine takes its snapshot from it afterwards.
        b.takebackmove();
        if (legal) return true;
    }
    return false;
}

// Accepts just these spellings, scored from White's side, so "0-1" is 0.0. Other text, such as "2"
// or "1.00", returns false and leaves r untouched.
bool parseResult(const std::string& t, float& r) {
    if (t == "1.0" || t == "1" || t == "1-0") return r = 1.0f, true;
    if (t == "0.5" || t == "1/2-1/2") return r = 0.5f, true;
    if (t == "0.0" || t == "0" || t == "0-1") return r = 0.0f, true;
    return false;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    // Text of nothing but blanks is caught here, before e, which is then npos too, enters the
    // arithmetic.
    return a == std::string::npos ? "" : s.substr(a, e - a + 1);
}

}  // namespace

// Points the engine's tuned set at the caller's weights, so a changed cell counts from the next
// evaluation. The pointer is shared by the whole program: a second tuner alive at the same time
// would redirect the first one's evaluations.
Texel::Texel(EvalWeights& w) : weights(w) {
    Eval::tunedSet = &weights;
    Features::on[Features::TUNED_EVAL] = true;
}

// Puts back the program's defaults, not whatever was set before the constructor ran.
Texel::~Texel() {
    Eval::tunedSet = &Eval::tunedWeights;
    Features::on[Features::TUNED_EVAL] = Features::table[Features::TUNED_EVAL].byDefault;
}

// False means unreadable, with the reason in why. True with quiet false means a readable position
// that was not stored, so callers have to look at both.
bool Texel::addLine(const std::string& line, std::string& why, bool& quiet, bool holdOut) {
    quiet = true;
    const size_t bar = line.find('|');
    if (bar == std::string::npos) return why = "no '|' before the result", false;
    std::string fen = trim(line.substr(0, bar));
    Sample s{};
    if (!parseResult(trim(line.substr(bar + 1)), s.result))
        return why = "the result is not 1.0, 0.5 or 0.0", false;
    Board& b = Board::board;
    NullBuffer nb;
    std::streambuf* old = std::cout.rdbuf(&nb);
    const bool ok = b.load_fen(fen);
    // Restored before the result is tested, so that a refused position does not leave std::cout on
    // the local buffer.
    std::cout.rdbuf(old);
    if (!ok) return why = "not a legal position", false;
    if (b.inCheck() || hasWinningCapture(b)) {
        quiet = false;
        return true;
    }
    s.pos = take(b);
    s.eval = evaluate(s.pos);
    (holdOut ? test : train).push_back(s);
    return true;
}

Texel::LoadStats Texel::loadFile(const std::string& path, int holdOutEvery) {
    LoadStats st;
    std::ifstream in(path);
    std::string line, why;
    while (std::getline(in, line)) {
        if (trim(line).empty() || line[0] == '#') continue;
        ++st.lines;
        bool quiet = true;
        // Counts lines with content, whether or not they are later kept, so the held-out share of
        // the quiet positions is only roughly one in holdOutEvery. Zero or less holds out nothing.
        const bool hold = holdOutEvery > 0 && st.lines % holdOutEvery == 0;
        if (!addLine(line, why, quiet, hold))
            ++st.bad;
        else if (!quiet)
            ++st.notQuiet;
        else
            ++st.kept;
    }
    return st;
}

void Texel::restore(const Snapshot& s) { s.put(Board::board); }

// Gives the evaluation from White's side, as the results are: a 30 for Black to move becomes -30.
int Texel::evaluate(const Snapshot& s) {
    if (pawnDirty) {  // pawn entries of other numbers: empty the table (quietly)
        PHash& ph = *Board::board.pawnHashTable;
        // Cached pawn terms were computed with the weights of their time and would hide a change.
        // Clearing the flag afterwards means one emptying per change, not one per position.
        std::memset(static_cast<void*>(ph.entries), 0, size_t(ph.maxEntries) * sizeof(PTTe));
        pawnDirty = false;
    }
    restore(s);
    const int v = Eval::evalObject.eval(&Board::board, -WIDE, WIDE);
    return s.side == WHITE ? v : -v;
}

// Held-out samples are left out; testError evaluates them itself.
void Texel::evaluateAll() {
    for (Sample& s : train) s.eval = evaluate(s.pos);
}

// With k = 1, 400 gives 1 / (1 + 0.1) = 0.909 and -400 gives 0.091. A larger k makes the curve
// steeper.
double Texel::sigmoid(double cp, double k) { return 1.0 / (1.0 + std::pow(10.0, -k * cp / 400.0)); }

double Texel::meanSquaredError(const std::vector<int>& evals, const std::vector<float>& results,
                               double k) {
    if (evals.empty()) return 0;
    double sum = 0;
    for (size_t i = 0; i < evals.size(); ++i) {
        const double d = results[i] - sigmoid(evals[i], k);
        sum += d * d;
    }
    return sum / double(evals.size());
}

// Golden-section search, which relies on the error having a single minimum between 0.05 and 5. The
// first inner points are about 1.94 and 3.11. A best K outside the range ends up at its border.
double Texel::fitK(const std::vector<int>& evals, const std::vector<float>& results) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = 0.05, b = 5.0;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = meanSquaredError(evals, results, c), fd = meanSquaredError(evals, results, d);
    while (b - a > 1e-4) {
        if (fc < fd) {
            // The minimum lies left of d, so d becomes the border and c takes its place. Because g
            // * g = 1 - g, the old point already sits where the smaller interval needs it, and one
            // new error per round is enough. The assignments must keep this order, or d would be
            // lost before b receives it.
            b = d, d = c, fd = fc;
            c = b - g * (b - a);
            fc = meanSquaredError(evals, results, c);
        } else {
            a = c, c = d, fc = fd;
            d = a + g * (b - a);
            fd = meanSquaredError(evals, results, d);
        }
    }
    return (a + b) / 2;
}

double Texel::fitK() {
    std::vector<int> e;
    std::vector<float> r;
    for (const Sample& s : train) e.push_back(s.eval), r.push_back(s.result);
    return fitK(e, r);
}

// Uses the stored evaluations without touching the board, so it is right only while they match the
// weights.
double Texel::errorSum(double k) const {
    double sum = 0;
    for (const Sample& s : train) {
        const double d = s.result - sigmoid(s.eval, k);
        sum += d * d;
    }
    return sum;
}

double Texel::trainError(double k) const { return train.empty() ? 0 : errorSum(k) / train.size(); }

double Texel::testError(double k) {
    if (test.empty()) return 0;
    double sum = 0;
    for (const Sample& s : test) {
        // Evaluated afresh because nothing keeps the held-out evaluations up to date as weights
        // change.
        const double d = s.result - sigmoid(evaluate(s.pos), k);
        sum += d * d;
    }
    return sum / test.size();
}

void Texel::addParam(Param p, int minSamples, bool byPerturbation) {
    if (byPerturbation) {
        // The samples whose evaluation a large change moves.
        constexpr int PROBE = 37;
        for (int* c : p.cells) *c += PROBE;
        touch(p);
        // Compares with the stored evaluations, which therefore have to belong to the unprobed
        // weights; addAllParams refreshes them first.
        for (size_t i = 0; i < train.size(); ++i)
            if (evaluate(train[i].pos) != train[i].eval) p.affected.push_back(int(i));
        for (int* c : p.cells) *c -= PROBE;
        touch(p);
    }
    // A parameter with too few samples is dropped, and its weight is then not tuned on its own.
    if (int(p.affected.size()) >= minSamples) list.push_back(std::move(p));
}

void Texel::addAllParams(int minSamples, bool squares) {
    static const char* const pieceName[EvalWeights::PST_PIECES] = {"pawn", "knight", "bishop",
                                                                   "rook", "king"};
    // Index of the white piece set; the black one follows it, hence the + 1 below.
    static const int pieceBit[EvalWeights::PST_PIECES] = {8, 16, 14, 10,
                                                          18};  // EvalSnapshot::SETS index
    evaluateAll();
    // A piece's value moves its tables of every phase together: one phase alone
    // seldom sees the material unequal (rooks in the opening), and its value
    // would drift where the data says nothing.
    for (int p = EvalWeights::PST_KNIGHT; p <= EvalWeights::PST_ROOK; ++p) {
        Param v;
        v.name = std::string(pieceName[p]) + " value";
        v.step = 2;
        // Bounds the sum of accepted moves of this parameter. A square's own parameter has a
        // separate limit, so a cell can drift by both together.
        v.limit = 80;
        for (int ph = 0; ph < 4; ++ph)
            for (int sq = 0; sq < 64; ++sq) v.cells.push_back(&weights.pst[p][ph][sq]);
        for (size_t i = 0; i < train.size(); ++i) {
            const Snapshot& s = train[i].pos;
            if (s.sets[pieceBit[p]] | s.sets[pieceBit[p] + 1]) v.affected.push_back(int(i));
        }
        addParam(std::move(v), minSamples, false);
    }
    for (int p = 0; p < EvalWeights::PST_PIECES && squares; ++p)
        for (int ph = 0; ph < 4; ++ph) {
            for (int sq = 0; sq < 64; ++sq) {
                // Pawns never stand on the first or last rank, so these cells have no samples.
                if (p == EvalWeights::PST_PAWN && (sq < 8 || sq >= 56)) continue;
                Param c;
                c.name = std::string(pieceName[p]) + " square " + std::to_string(sq) + ", phase " +
                         std::to_string(ph);
                c.pawnCached = p == EvalWeights::PST_PAWN;
                c.cells.push_back(&weights.pst[p][ph][sq]);
                // A white piece on sq reads cell sq, a black one on the mirror square.
                const U64 w = BBTables::bbmask[sq], bl = BBTables::bbmask[sq ^ 56];
                // Looking up the piece sets finds the samples without evaluating, where probing
                // would run through the training set for each of the 1216 square cells.
                for (size_t i = 0; i < train.size(); ++i) {
                    const Snapshot& s = train[i].pos;
                    if (s.phase == ph &&
                        ((s.sets[pieceBit[p]] & w) || (s.sets[pieceBit[p] + 1] & bl)))
                        c.affected.push_back(int(i));
                }
                addParam(std::move(c), minSamples, false);
            }
        }
    // Scalars and the small tables: multipliers move by one, the rest by two.
    static const char* const multipliers[] = {
        "knightTropism", "bishopTropism", "rookTropism",    "queenTropism", "knightMobility",
        "queenMobility", "knightUnits",   "bishopUnits",    "rookUnits",    "queenUnits",
        "pawnDuo",       "backwardPawn",  "bishopMobility", "rookMobility"};
    auto isMultiplier = [&](const std::string& n) {
        for (const char* m : multipliers)
            if (n == m) return true;
        return false;
    };
    // A weight that enters the cached pawn terms has to be named here; otherwise a change to it
    // would be measured against stale entries.
    static const char* const pawnFields[] = {"doubledPawn",     "pawnDuo",      "isolatedPawn",
                                             "doubledIsolated", "backwardPawn", "connectedPassers",
                                             "passedPawn",      "outsidePasser"};
    auto isPawn = [&](const std::string& n) {
        for (const char* m : pawnFields)
            if (n == m) return true;
        return false;
    };
    auto scalar = [&](const char* name, int* cell) {
        Param s;
        s.name = name;
        s.cells.push_back(cell);
        // iterate keeps a step of 1 as it is; a 2 merely marks the weight as taking the step
        // iterate is called with.
        s.step = isMultiplier(name) ? 1 : 2;
        // A weight of 103 may move by 103, so it can reach 0 but not change sign. A weight of 4
        // may move by 10, which leaves small ones room.
        s.limit = std::max(10, std::abs(*cell));
        s.pawnCached = isPawn(name);
        addParam(std::move(s), minSamples, true);
    };
// The field list supplies both the name and the cell, so a field added to it is tuned here and
// printed by write.
#define ZELK_SCALAR(n) scalar(#n, &weights.n);
    ZELK_EVAL_SCALARS(ZELK_SCALAR)
#undef ZELK_SCALAR
    auto array = [&](const char* name, int* cells, int len) {
        for (int i = 0; i < len; ++i) {
            Param s;
            s.name = std::string(name) + "[" + std::to_string(i) + "]";
            s.cells.push_back(cells + i);
            s.step = 2;
            s.limit = std::max(10, std::abs(cells[i]));
            s.pawnCached = isPawn(name);
            addParam(std::move(s), minSamples, true);
        }
    };
#define ZELK_ARRAY(n, len) array(#n, weights.n, len);
    ZELK_EVAL_ARRAYS(ZELK_ARRAY)
#undef ZELK_ARRAY
}

int Texel::hold(const std::vector<std::string>& names) {
    const auto held = [&](const Param& p) {
        for (const std::string& n : names)
            if (p.name == n || p.name.rfind(n + "[", 0) == 0) return true;
        return false;
    };
    const auto before = list.size();
    std::erase_if(list, held);
    return int(before - list.size());
}

// One pass over the parameters, each moving by at most one step. Needs at least one training
// sample, since it divides by their number.
double Texel::iterate(double k, int step, int& changed) {
    changed = 0;
    double total = errorSum(k);
    std::vector<int> trial;
    for (Param& p : list) {
        const int s = p.step == 1 ? 1 : step;
        for (int dir : {+1, -1}) {
            // With a limit of 10, a step of 4 and 8 already moved, going up would make 12 and is
            // skipped, while going down is still tried.
            if (std::abs(p.moved + dir * s) > p.limit) continue;
            for (int* c : p.cells) *c += dir * s;
            touch(p);
            double delta = 0;
            trial.resize(p.affected.size());
            for (size_t j = 0; j < p.affected.size(); ++j) {
                const Sample& smp = train[p.affected[j]];
                trial[j] = evaluate(smp.pos);
                const double before = smp.result - sigmoid(smp.eval, k);
                const double after = smp.result - sigmoid(trial[j], k);
                // Only the affected samples are evaluated; the others are taken to contribute no
                // difference.
                delta += after * after - before * before;
            }
            // The small margin keeps floating-point noise from counting as an improvement.
            if (delta < -1e-9) {
                // Stored at once, so that the next parameter is judged against the weights as they
                // now stand.
                for (size_t j = 0; j < p.affected.size(); ++j) train[p.affected[j]].eval = trial[j];
                total += delta;
                p.moved += dir * s;
                ++changed;
                break;
            }
            // The failed trial is undone before the other direction or the next parameter is
            // tried.
            for (int* c : p.cells) *c -= dir * s;
            touch(p);
        }
    }
    // Terms outside a parameter's sample list may have moved (rounding, caps).
    evaluateAll();
    return errorSum(k) / double(train.size());
}

// Prints designated initializers, which C++ wants in declaration order, so the field lists have to
// follow the order of the struct.
void Texel::write(const EvalWeights& w, std::ostream& out, const std::string& header) {
    static const char* const pieceName[EvalWeights::PST_PIECES] = {"pawn", "knight", "bishop",
                                                                   "rook", "king"};
    out << header;
    out << "#include \"eval/eval.h\"\n\n// clang-format off\n";
    out << "const EvalWeights Eval::tunedWeights = {\n    .pst = {\n";
    for (int p = 0; p < EvalWeights::PST_PIECES; ++p) {
        out << "        {  // " << pieceName[p]
            << ": opening, early and late middlegame, endgame\n";
        for (int ph = 0; ph < 4; ++ph) {
            out << "            {";
            for (int sq = 0; sq < 64; ++sq) {
                if (sq % 8 == 0) out << "\n               ";
                char buf[16];
                // Even the longest int fits: the space, 11 characters, the comma and the
                // terminator make 14.
                std::snprintf(buf, sizeof buf, " %4d,", w.pst[p][ph][sq]);
                out << buf;
            }
            out << "},\n";
        }
        out << "        },\n";
    }
    out << "    },\n";
#define ZELK_SCALAR(n) out << "    ." #n " = " << w.n << ",\n";
    ZELK_EVAL_SCALARS(ZELK_SCALAR)
#undef ZELK_SCALAR
#define ZELK_ARRAY(n, len)                                          \
    out << "    ." #n " = {";                                       \
    for (int i = 0; i < len; ++i) out << (i ? ", " : "") << w.n[i]; \
    out << "},\n";
    ZELK_EVAL_ARRAYS(ZELK_ARRAY)
#undef ZELK_ARRAY
    out << "};\n// clang-format on\n";
}
