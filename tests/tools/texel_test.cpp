// The weight tuner's core (tools/tuner): the error, the K fit, the quiet
// filter, a tuning step, and the engine reading the set it tunes.
#include "texel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "core/options.h"
#include "eval/eval.h"

namespace {

TEST(Texel, ErrorAndKFit) {
    EXPECT_DOUBLE_EQ(Texel::sigmoid(0, 1.3), 0.5);
    EXPECT_NEAR(Texel::sigmoid(400, 1.0), 10.0 / 11.0, 1e-12);
    // An even evaluation predicts 0.5 whatever K: a win then costs 0.25.
    EXPECT_DOUBLE_EQ(Texel::meanSquaredError({0, 0}, {1.0f, 0.5f}, 2.0), (0.25 + 0) / 2);

    // Results drawn from a known K give it back, and the error is least there.
    for (double k : {0.6, 1.3, 2.4}) {
        std::vector<int> e;
        std::vector<float> r;
        for (int cp = -600; cp <= 600; cp += 50)
            e.push_back(cp), r.push_back(float(Texel::sigmoid(cp, k)));
        const double fit = Texel::fitK(e, r);
        EXPECT_NEAR(fit, k, 0.01) << k;
        EXPECT_LT(Texel::meanSquaredError(e, r, fit), Texel::meanSquaredError(e, r, fit * 1.2));
        EXPECT_LT(Texel::meanSquaredError(e, r, fit), Texel::meanSquaredError(e, r, fit / 1.2));
    }
}

TEST(Texel, LoadsOnlyQuietPositionsWithAResult) {
    EvalWeights w = Eval::classicWeights;
    Texel t(w);
    struct Case {
        const char* line;
        bool ok, quiet;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1 | 0.5", true, true},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 | 1-0", true, true},
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1 | 0.0", true, false},  // exd5 wins the queen
        {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1 | 0.0", true, false},    // in check
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1 | 2", false, true},       // no such result
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false, true},           // no result
        {"not a position | 1.0", false, true},
    };
    for (const Case& c : cases) {
        std::string why;
        bool quiet = true;
        EXPECT_EQ(t.addLine(c.line, why, quiet), c.ok) << c.line << ": " << why;
        if (c.ok) {
            EXPECT_EQ(quiet, c.quiet) << c.line;
        }
    }
    EXPECT_EQ(t.size(), 2u);
}

// Twelve drawn endgames, each with a white knight up: the data says a knight is worth little.
void addDrawnKnightEndings(Texel& t) {
    const char* knightSquares[] = {"1N2K3", "2N1K3", "N3K3", "4K1N1", "4KN2", "4K2N"};
    std::string why;
    bool quiet;
    for (const char* rank1 : knightSquares)
        for (const char* pawns : {"pppp4/8/8/8/8/PPPP4", "4pppp/8/8/8/8/4PPPP"}) {
            const std::string fen = std::string("4k3/") + pawns + "/" + rank1 + " w - - 0 1 | 0.5";
            ASSERT_TRUE(t.addLine(fen, why, quiet)) << fen << why;
        }
    ASSERT_EQ(t.size(), 12u);
}

// Games in which a knight up never wins: the knight's endgame value falls and
// the error with it; the engine then reads the lower value.
TEST(Texel, TuningFollowsTheResults) {
    EvalWeights w = Eval::classicWeights;
    {
        Texel t(w);
        addDrawnKnightEndings(t);
        const double k = 1.0, before = t.trainError(k);
        t.addAllParams(1);
        int changed = 0;
        double after = before;
        for (int i = 0; i < 5; ++i) after = t.iterate(k, 8, changed);
        EXPECT_LT(after, before);
        int sum = 0, classicSum = 0;
        for (int sq = 0; sq < 64; ++sq) {
            sum += w.pst[EvalWeights::PST_KNIGHT][Eval::ENDGAME][sq];
            classicSum += Eval::classicWeights.pst[EvalWeights::PST_KNIGHT][Eval::ENDGAME][sq];
        }
        EXPECT_LT(sum, classicSum);
        // However clear the data, a weight stays within its limit: the piece's
        // value (80) plus its square's own (24).
        for (int i = 0; i < 40; ++i) t.iterate(k, 8, changed);
        for (int ph = 0; ph < 4; ++ph)
            for (int sq = 0; sq < 64; ++sq) {
                const int d = w.pst[EvalWeights::PST_KNIGHT][ph][sq] -
                              Eval::classicWeights.pst[EvalWeights::PST_KNIGHT][ph][sq];
                EXPECT_LE(std::abs(d), 80 + 24) << ph << " " << sq;
            }
        // The engine's own evaluation with the feature on reads the tuned numbers.
        std::string fen = "4k3/pppp4/8/8/8/8/PPPP4/1N2K3 w - - 0 1";
        ASSERT_TRUE(Board::board.load_fen(fen));
        const int tuned = Eval::evalObject.eval(&Board::board, -100000, 100000);
        Features::on[Features::TUNED_EVAL] = false;
        const int classic = Eval::evalObject.eval(&Board::board, -100000, 100000);
        Features::on[Features::TUNED_EVAL] = true;
        EXPECT_LT(tuned, classic);
    }
    // The tuner leaves the default as it found it.
    EXPECT_EQ(Features::is(Features::TUNED_EVAL), Features::table[Features::TUNED_EVAL].byDefault);
    EXPECT_EQ(Eval::tunedSet, &Eval::tunedWeights);
}

// Pawn entries of one set are never read by the other, though both share the table.
TEST(Texel, PawnEntriesBelongToTheirSet) {
    EvalWeights w = Eval::classicWeights;
    w.doubledPawn += 40;
    Eval::tunedSet = &w;
    std::string fen = "4k3/pp6/8/8/8/2P5/2P5/4K3 w - - 0 1";  // White's doubled c-pawns
    ASSERT_TRUE(Board::board.load_fen(fen));
    Features::on[Features::TUNED_EVAL] = false;
    const int classic = Eval::evalObject.eval(&Board::board, -100000, 100000);
    Features::on[Features::TUNED_EVAL] = true;
    const int other = Eval::evalObject.eval(&Board::board, -100000, 100000);
    Features::on[Features::TUNED_EVAL] = false;
    const int again = Eval::evalObject.eval(&Board::board, -100000, 100000);
    Eval::tunedSet = &Eval::tunedWeights;
    Eval::selectWeights();
    EXPECT_EQ(other, classic - 40);
    EXPECT_EQ(again, classic);
}

TEST(Texel, HeldWeightsStayWhereTheyAre) {
    EvalWeights w = Eval::classicWeights;
    Texel t(w);
    addDrawnKnightEndings(t);
    t.addAllParams(1);
    const std::size_t all = t.params().size();
    // A table by its name holds every cell; a name that matches nothing holds nothing.
    const int held =
        t.hold({"knight value", "knight square 57, phase 3", "passedPawn", "noSuchWeight"});
    EXPECT_GE(held, 2);
    EXPECT_EQ(held, int(all - t.params().size()));
    for (const Texel::Param& p : t.params()) {
        EXPECT_NE(p.name, "knight value");
        EXPECT_NE(p.name.rfind("passedPawn[", 0), 0u) << p.name;
    }
    int changed = 0;
    for (int i = 0; i < 10; ++i) t.iterate(1.0, 8, changed);
    // The knight's value held, the data can only move the other knight squares.
    int moved = 0;
    for (int ph = 0; ph < 4; ++ph)
        for (int sq = 0; sq < 64; ++sq) {
            const int d = w.pst[EvalWeights::PST_KNIGHT][ph][sq] -
                          Eval::classicWeights.pst[EvalWeights::PST_KNIGHT][ph][sq];
            EXPECT_LE(std::abs(d), 24) << ph << " " << sq;
            moved += d != 0;
        }
    EXPECT_EQ(w.pst[EvalWeights::PST_KNIGHT][Eval::ENDGAME][57],
              Eval::classicWeights.pst[EvalWeights::PST_KNIGHT][Eval::ENDGAME][57]);
    EXPECT_GT(moved, 0);
}

TEST(Texel, WritesTheSetAsSource) {
    std::ostringstream out;
    Texel::write(Eval::classicWeights, out, "// header\n");
    const std::string s = out.str();
    EXPECT_EQ(s.rfind("// header\n#include \"eval/eval.h\"", 0), 0u);
    EXPECT_NE(s.find(".kingShield = {55, 55, 55, 55, 35, 35, 18, 4, 0},"), std::string::npos);
    EXPECT_NE(s.find(".trappedBishop = 103,"), std::string::npos);
    EXPECT_NE(s.find("  -99,  -99,"), std::string::npos);  // the king's opening table
}

}  // namespace
