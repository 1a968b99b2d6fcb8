/*
 * Checks the endgame recognizers at three depths: the cells of the material table, each recognizer
 * run directly on a position, and the verdict as Eval::recognize and Eval::eval pass it on. A
 * position's material selects a recognizer, whose execute returns the kind of verdict and leaves
 * the number in its score field. Verdicts count from the side to move, so the same ending changes
 * sign and bound when the other side moves. The direct and the evaluated route differ when the
 * side to move is in check, and the tests pin down both.
 */
#include "eval/recog.h"

#include <gtest/gtest.h>

#include <string>

#include "eval_helpers.h"

namespace {

// EXACT fixes the value, LOWER says it is at least the score and UPPER at most; NONE gives no
// verdict.
constexpr int NONE = RecogTable::REC_NONE, LOWER = RecogTable::REC_LOWER,
              UPPER = RecogTable::REC_UPPER, EXACT = RecogTable::REC_EXACT;

// For LOWER and UPPER the score is the bound itself, seen from the side to move.
struct Verdict {
    int result, score;
};

// The recognizer of the position's material, called directly.
Verdict direct(const std::string& fen) {
    Board* b = setUp(fen);
    RecogTable::Recognizer* r = RecogTable::recTableObject.lookup(b);
    EXPECT_NE(r, nullptr) << fen;
    // EXPECT_NE records the failure but goes on, and ASSERT_NE cannot be used in a function that
    // returns a value, so the null case has to leave by hand before the dereference.
    if (!r) return {-1, 0};
    const int result = r->execute(b);
    // Read only after execute has run, since that call sets the score; the recognizer belongs to
    // the shared table and the next position of the same material uses it again.
    return {result, r->score};
}

// What the search and the evaluation see.
Verdict viaEval(const std::string& fen) {
    // A start value no test expects, so a call that leaves score unwritten shows up, also where
    // the result is NONE and 0 is expected.
    int score = 12345;
    const int result = Eval::recognize(setUp(fen), score);
    return {result, score};
}

TEST(RecogTableTest, Entries) {
    // An index adds up the kinds of piece a side has besides its king: 1 pawn, 2 knight, 4 bishop,
    // 8 rook. Bishop and pawn give 4 + 1 = 5. Numbers of pieces do not enter, so three knights
    // still index 2.
    const RecogTable& t = RecogTable::recTableObject;
    EXPECT_NE(t.entry(0, 1), nullptr);
    EXPECT_EQ(t.entry(0, 1), t.entry(1, 0));
    EXPECT_NE(dynamic_cast<RecogTable::KPK_Recognizer*>(t.entry(1, 0)), nullptr);
    EXPECT_EQ(t.entry(3, 0), nullptr);  // pawn and knight
    EXPECT_EQ(t.entry(6, 0), nullptr);  // knight and bishop
    EXPECT_EQ(t.entry(8, 0), nullptr);  // a rook
    struct Pair {
        int w, b;
    };
    // Counting the whole 32 by 32 table also catches an entry where none belongs. {0, 0} and {2,
    // 2} are their own mirror and fill one cell each, the other six pairs two: 2 + 6 * 2 = 14.
    int filled = 0;
    for (int w = 0; w < 32; ++w)
        for (int b = 0; b < 32; ++b) filled += t.entry(w, b) != nullptr;
    EXPECT_EQ(filled, 14);  // eight recognizers, six with two colourings
    for (Pair p : {Pair{0, 0}, {4, 0}, {2, 0}, {2, 2}, {1, 0}, {5, 0}, {4, 1}, {2, 1}}) {
        RecogTable::Recognizer* r = t.entry(p.w, p.b);
        ASSERT_NE(r, nullptr) << p.w << "," << p.b;
        EXPECT_EQ(r, t.entry(p.b, p.w));
        // Both cells share one object, which reports a single orientation; the pairs above are
        // therefore written in that order, and {1, 4} in place of {4, 1} would fail here.
        EXPECT_EQ(r->w_mat(), p.w);
        EXPECT_EQ(r->b_mat(), p.b);
    }
}

TEST(RecognizerTest, EdgeCases) {
    struct Case {
        const char* what;
        const char* fen;
        int result, score;
    };
    // Neighbouring rows mostly change one feature, to mark where a verdict stops. In KPK a pawn on
    // e2 scores 840 for Black and one on e3 830, negated when White is to move. In KBPK the
    // corner's colour decides: a8 is light, so the dark bishop c1 cannot control it and the a-pawn
    // only draws, while the light bishop d1 gives NONE. For Black's pawns the corners are a1,
    // dark, and h1, light.
    const Case cases[] = {
        {"KK", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", EXACT, 0},
        {"KBK", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", EXACT, 0},
        {"KKB, black bishop", "4k3/8/8/8/8/8/8/2b1K3 b - - 0 1", EXACT, 0},
        {"KBBK", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", NONE, 0},
        {"KNNK, corner, knights to move", "7k/8/8/8/8/8/8/1N2K1N1 w - - 0 1", NONE, 0},
        {"KNNK, corner, lone king to move", "7k/8/8/8/8/8/8/1N2K1N1 b - - 0 1", EXACT, 0},
        {"KNNK, centre", "8/8/8/3k4/8/8/8/1N2K1N1 w - - 0 1", EXACT, 0},
        {"KNK", "7k/8/8/8/8/8/8/1N2K3 w - - 0 1", EXACT, 0},
        {"KNNNK", "7k/8/8/8/8/8/8/1N1NK1N1 w - - 0 1", NONE, 0},
        {"KNKN, king a8 waiting", "kn6/8/8/8/8/8/8/1N2K3 w - - 0 1", NONE, 0},
        {"KNKN, king b8 waiting", "1k6/n7/8/8/8/8/8/1N2K3 w - - 0 1", EXACT, 0},
        {"KNKN, mover in the corner", "kn6/8/8/8/8/8/8/1N2K3 b - - 0 1", EXACT, 0},
        {"KPK won, pawn side to move", "8/4P3/8/8/8/8/8/k3K3 w - - 0 1", LOWER, 840},
        {"KPK won, defender to move", "8/4P3/8/8/8/8/8/k3K3 b - - 0 1", UPPER, -840},
        {"KPK won, black pawn e2", "4k2K/8/8/8/8/8/4p3/8 b - - 0 1", LOWER, 840},
        {"KPK won, black pawn e3", "4k3/8/8/8/8/4p3/8/K7 w - - 0 1", UPPER, -830},
        {"KPK drawn", "4k3/8/8/4P3/4K3/8/8/8 w - - 0 1", EXACT, 0},
        {"KBPK dark bishop, a-pawn, king a8", "k7/8/P7/8/8/8/8/2B1K3 w - - 0 1", EXACT, 0},
        {"KBPK king b8", "1k6/8/P7/8/8/8/8/2B1K3 w - - 0 1", NONE, 0},
        {"KBPK light bishop, a-pawn", "k7/8/P7/8/8/8/8/3BK3 w - - 0 1", NONE, 0},
        {"KBPK pawns a and b", "k7/8/PP6/8/8/8/8/2B1K3 w - - 0 1", NONE, 0},
        {"KBPK light bishop, h-pawn, king h8", "7k/8/7P/8/8/8/8/3BK3 w - - 0 1", EXACT, 0},
        {"KBPK dark bishop, h-pawn, king h8", "7k/8/7P/8/8/8/8/2B1K3 w - - 0 1", NONE, 0},
        {"KBPK both bishops, h-pawn", "7k/8/7P/8/8/8/8/2BBK3 w - - 0 1", NONE, 0},
        {"KBPK both bishops, a-pawn", "k7/8/P7/8/8/8/8/2BBK3 w - - 0 1", NONE, 0},
        {"KBPK black dark bishop, h-pawn, king h1", "4k3/8/8/8/8/4b3/7p/7K w - - 0 1", EXACT, 0},
        {"KBPK black light bishop, h-pawn, king h1", "4k3/8/8/8/4b3/8/7p/7K w - - 0 1", NONE, 0},
        {"KBPK black light bishop, a-pawn, king a1", "4k3/8/8/8/8/8/p7/K2b4 w - - 0 1", EXACT, 0},
        {"KBPK black dark bishop, a-pawn, king a1", "4k3/8/8/8/8/8/p7/K3b3 w - - 0 1", NONE, 0},
        {"KBPK black both bishops, a-pawn", "4k3/8/8/8/8/8/p7/K2bb3 w - - 0 1", NONE, 0},
        {"KBKP bishop side to move", "4k3/8/8/8/8/3p4/8/2B1K3 w - - 0 1", UPPER, 0},
        {"KBKP pawn side to move", "4k3/8/8/8/8/3p4/8/2B1K3 b - - 0 1", LOWER, 0},
        {"KBKP several pawns", "4k3/8/8/pp6/8/8/8/2B1K3 w - - 0 1", UPPER, 0},
        {"KBKP black bishop", "4k3/8/8/8/8/8/4P3/2b1K3 b - - 0 1", UPPER, 0},
        {"KBKP king h1 with pawn h2", "8/8/8/8/8/8/4B2p/4K2k w - - 0 1", NONE, 0},
        {"KBKP two bishops", "4k3/8/8/8/8/3p4/8/2BBK3 w - - 0 1", NONE, 0},
        {"KNKP knight side to move", "4k3/8/8/8/8/3p4/8/1N2K3 w - - 0 1", UPPER, 0},
        {"KNKP pawn side to move", "4k3/8/8/8/8/3p4/8/1N2K3 b - - 0 1", LOWER, 0},
        {"KNKP king h1", "8/8/8/8/8/8/7p/1N2K2k w - - 0 1", NONE, 0},
        {"KNKP king b2", "8/8/8/8/8/8/1k5p/1N2K3 w - - 0 1", NONE, 0},
        {"KNKP black knight, king h8", "7K/7P/8/8/8/8/8/1n2k3 w - - 0 1", NONE, 0},
        {"KNKP black knight", "8/8/8/8/3K4/8/3P4/1n2k3 b - - 0 1", UPPER, 0},
        {"KNKP two knights", "4k3/8/8/8/8/3p4/8/1N2KN2 w - - 0 1", NONE, 0},
    };
    for (const Case& c : cases) {
        const Verdict v = direct(c.fen);
        EXPECT_EQ(v.result, c.result) << c.what;
        // With NONE the score means nothing, so the 0 in those rows is a filler and is not
        // compared.
        if (v.result != NONE) {
            EXPECT_EQ(v.score, c.score) << c.what;
        }
    }
}

TEST(RecognizerTest, NotConsultedInCheck) {
    // After Nc7# the knights' draw would hide the mate.
    const char* mated = "kn6/2N5/1K6/8/8/8/8/8 b - - 0 1";
    // The recognizer judges by material and king placement and still says draw here; the check is
    // noticed one level up, in Eval::recognize.
    EXPECT_EQ(direct(mated).result, EXACT);
    EXPECT_EQ(viaEval(mated).result, NONE);
    // Bg2# against the king hemmed in on h1.
    EXPECT_EQ(viaEval("8/8/8/8/8/8/6Bp/5K1k b - - 0 1").result, NONE);
    // A pawn check in KPK.
    EXPECT_EQ(viaEval("8/8/8/8/8/3k4/4P3/4K3 b - - 0 1").result, NONE);
    // Not in check: the verdict passes through.
    const Verdict v = viaEval("8/4P3/8/8/8/8/8/k3K3 w - - 0 1");
    EXPECT_EQ(v.result, LOWER);
    EXPECT_EQ(v.score, 840);
    EXPECT_EQ(viaEval("4k3/8/8/8/8/8/8/4K3 w - - 0 1").result, EXACT);
    // Material without a recognizer.
    const Verdict none = viaEval("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_EQ(none.result, NONE);
    EXPECT_EQ(none.score, 0);
}

TEST(RecognizerTest, EvalEndUsesTheVerdict) {
    Eval& e = Eval::evalObject;
    EXPECT_EQ(e.eval(setUp("1k6/n7/8/8/8/8/8/1N2K3 w - - 0 1"), -100000, 100000), 0);  // KNKN
    EXPECT_EQ(e.eval(setUp("4k3/8/8/4P3/4K3/8/8/8 w - - 0 1"), -100000, 100000), 0);   // drawn KPK
    // Won KPK: at least the bound, above beta it is returned as is.
    EXPECT_GE(e.eval(setUp("8/4P3/8/8/8/8/8/k3K3 w - - 0 1"), -100000, 100000), 840);
    EXPECT_EQ(e.eval(setUp("8/4P3/8/8/8/8/8/k3K3 w - - 0 1"), -100, 500), 840);
    // The mirror case: an upper bound of -840 already lies below alpha, -500, so it comes back
    // unchanged.
    EXPECT_EQ(e.eval(setUp("8/4P3/8/8/8/8/8/k3K3 b - - 0 1"), -500, 100), -840);
}

}  // namespace
