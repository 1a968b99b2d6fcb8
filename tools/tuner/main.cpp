// zelk_tuner: fits the evaluation's weights to game results (Texel's method)
// and writes them as the tuned set, src/eval/tuned_weights.cpp.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "eval/eval.h"
#include "texel.h"

namespace {

// With no put area set, each character written ends in overflow, and returning it unchanged
// reports success, so the stream using this buffer stays in a good state.
class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

int usage() {
    std::cerr << "usage: zelk_tuner [--iterations N] [--step S] [--min-samples N] [--from "
                 "classic|tuned]\n"
                 "                  [--holdout N] [--hold NAME,...] [--out FILE] DATA...\n"
                 "  DATA: lines \"FEN | result\" (tools/selfplay_data.py extract writes them)\n";
    return 2;
}

double seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// Returns 2 for a bad command line, 1 when there is nothing to tune on or the output fails, and 0
// otherwise.
int main(int argc, char** argv) {
    int iterations = 20, step = 4, minSamples = 200, holdOut = 10;
    bool squares = true;
    std::string from = "classic", outPath;
    std::vector<std::string> data, held;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i past the value it returns. An option at the end of the line gets an empty
        // string, which atoi turns into 0, so a bare --step ends in the usage text.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--iterations")
            iterations = std::atoi(next().c_str());
        else if (a == "--step")
            step = std::atoi(next().c_str());
        else if (a == "--min-samples")
            minSamples = std::atoi(next().c_str());
        else if (a == "--holdout")
            holdOut = std::atoi(next().c_str());
        else if (a == "--no-squares")
            squares = false;
        else if (a == "--from")
            from = next();
        else if (a == "--out")
            outPath = next();
        else if (a == "--hold") {
            // Names are split at commas and empty ones dropped; a second --hold adds to the first.
            std::istringstream names(next());
            for (std::string n; std::getline(names, n, ',');)
                if (!n.empty()) held.push_back(n);
        } else if (!a.empty() && a[0] == '-')
            return usage();
        else
            data.push_back(a);
    }
    if (data.empty() || step < 1 || (from != "classic" && from != "tuned")) return usage();

    // The engine's set-up lines go nowhere; the report keeps the real output.
    std::ostream report(std::cout.rdbuf());
    NullBuffer nb;
    std::cout.rdbuf(&nb);
    report << std::fixed;

    const auto t0 = std::chrono::steady_clock::now();
    // A copy, which the tuner changes in place through the reference it keeps. It is declared
    // before t so that it outlives it.
    EvalWeights w = from == "classic" ? Eval::classicWeights : Eval::tunedWeights;
    Texel t(w);
    for (const std::string& path : data) {
        const Texel::LoadStats s = t.loadFile(path, holdOut);
        report << path << ": " << s.lines << " lines, " << s.kept << " quiet positions kept, "
               << s.notQuiet << " not quiet, " << s.bad << " unreadable" << std::endl;
    }
    if (t.size() == 0) {
        std::cerr << "no position to tune on" << std::endl;
        return 1;
    }
    // K is fitted once, on the starting weights, and then stays fixed. Refitting it between
    // iterations would change the scale of the error and make the reported figures incomparable.
    const double k = t.fitK();
    const double e0 = t.trainError(k), v0 = t.testError(k);
    report << std::setprecision(4) << "training " << t.size() << ", held out " << t.heldOut()
           << ", K = " << k << std::setprecision(6) << ", error " << e0 << ", held-out " << v0
           << std::endl;
    t.addAllParams(minSamples, squares);
    // Holding removes entries from the parameter list, so it has to follow addAllParams.
    if (!held.empty()) report << t.hold(held) << " parameters held" << std::endl;
    report << t.params().size() << " parameters with at least " << minSamples << " samples ("
           << std::setprecision(1) << seconds(t0) << " s)" << std::endl;

    double e = e0;
    for (int it = 1; it <= iterations && step >= 1; ++it) {
        int changed = 0;
        e = t.iterate(k, step, changed);
        report << "iteration " << it << ", step " << step << ": error " << std::setprecision(6) << e
               << ", held-out " << t.testError(k) << ", " << changed << " changed ("
               << std::setprecision(1) << seconds(t0) << " s)" << std::endl;
        // When fewer than one parameter in fifty changed, the step is halved. With 800 parameters,
        // 15 changes give 750 < 800 and halve it, while 16 do not. From 4 the step goes to 2, 1
        // and then 0, which ends the loop before the iterations run out.
        if (changed * 50 < int(t.params().size())) step /= 2;
    }
    const double v1 = t.testError(k);

    std::ostringstream head;
    head << std::fixed
         << "// Written by tools/tuner (zelk_tuner): the evaluation's weights fitted to\n"
         << "// the results of " << t.size()
         << " quiet game positions, K = " << std::setprecision(3) << k
         << ",\n// mean squared error " << std::setprecision(5) << e0 << " -> " << e
         << " (held-out positions " << v0 << " -> " << v1 << ").\n";
    if (outPath.empty()) {
        Texel::write(w, report, head.str());
    } else {
        std::ofstream out(outPath);
        Texel::write(w, out, head.str());
        // Tested after the write, so that a file that could not be opened is reported here as
        // well.
        if (!out) {
            std::cerr << "cannot write " << outPath << std::endl;
            return 1;
        }
        report << "written to " << outPath << std::endl;
    }
    return 0;
}
