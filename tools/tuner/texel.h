#pragma once
// Texel's method on the evaluation's weights: the result of a game predicted
// from the static evaluation of its quiet positions through a sigmoid; the
// weights are moved one step at a time while the mean squared error falls.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "board/bitboard.h"
#include "board/types.h"
#include "eval/eval_snapshot.h"
#include "eval/weights.h"

class Board;

class Texel {
  public:
    // A position as the evaluation reads it, with its phase.
    struct Snapshot : EvalSnapshot {
        int phase;
    };
    struct Sample {
        Snapshot pos;
        float result;  // 1 White won, 0.5 draw, 0 Black won
        int eval;      // White's view, with the current weights
    };
    // A tuned quantity: the cells it moves together (one cell, or a whole
    // table for a piece value in one phase) and the samples it can change.
    struct Param {
        std::string name;
        std::vector<int*> cells;
        int step = 1;
        int limit = 24;  // the farthest it may move from where it started
        int moved = 0;
        bool pawnCached = false;  // read through the pawn hash
        std::vector<int> affected;
    };
    struct LoadStats {
        int lines = 0, kept = 0, bad = 0, inCheck = 0, notQuiet = 0;
    };

    // Tunes `w`: the evaluation reads it through feature TUNED_EVAL.
    explicit Texel(EvalWeights& w);
    ~Texel();

    // ---- data ----
    // One "FEN | result" line (result 1.0, 0.5, 0.0 or 1-0, 1/2-1/2, 0-1).
    // False, with the reason, for a line that is no position or no result;
    // a position in check or with a winning capture is skipped (quiet = false).
    bool addLine(const std::string& line, std::string& why, bool& quiet, bool holdOut = false);
    LoadStats loadFile(const std::string& path, int holdOutEvery = 0);
    size_t size() const { return train.size(); }
    size_t heldOut() const { return test.size(); }

    // ---- error ----
    // Expected score of White for an evaluation of cp centipawns.
    static double sigmoid(double cp, double k);
    // Mean squared error of the predictions against the results.
    static double meanSquaredError(const std::vector<int>& evals, const std::vector<float>& results,
                                   double k);
    // The K that minimises the error (golden section on [0.05, 5]).
    static double fitK(const std::vector<int>& evals, const std::vector<float>& results);
    // The same on the loaded samples, with the current weights.
    double fitK();
    double trainError(double k) const;
    double testError(double k);
    // Evaluates every training sample again.
    void evaluateAll();
    // White's view evaluation of a snapshot with the current weights.
    int evaluate(const Snapshot& s);

    // ---- search ----
    // The pieces' values, the piece-square cells (unless squares is false),
    // the scalars and the small tables.
    void addAllParams(int minSamples, bool squares = true);
    const std::vector<Param>& params() const { return list; }
    // Holds the named weights where they are (a table by its name holds every cell);
    // returns how many parameters it took out.
    int hold(const std::vector<std::string>& names);
    // One pass of +-step over every parameter; returns the error after it.
    double iterate(double k, int step, int& changed);

    // ---- output ----
    // The set as the C++ source of Eval::tunedWeights.
    static void write(const EvalWeights& w, std::ostream& out, const std::string& header);

  private:
    EvalWeights& weights;
    std::vector<Sample> train, test;
    std::vector<Param> list;
    bool pawnDirty = true;
    double errorSum(double k) const;
    void restore(const Snapshot& s);
    void addParam(Param p, int minSamples, bool byPerturbation);
    void touch(const Param& p) {
        if (p.pawnCached) pawnDirty = true;
    }
};
