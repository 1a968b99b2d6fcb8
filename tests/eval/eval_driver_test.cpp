/*
 * Checks the static evaluation against fixed numbers: how piece counts select the phase, the small
 * material terms, the test for drawish material, the lazy exit and the king-attack feature. Nearly
 * every test sets a position from FEN through setUp and then reads one Eval function or the whole
 * score. The exact scores and margins hold only for the classic evaluation, so the tests that need
 * them keep a ClassicEval alive while they run. Evaluation goes through the shared
 * Eval::evalObject and global feature switches, so tests compare the exit counter with an earlier
 * reading and leave the features on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/options.h"
#include "eval_helpers.h"

namespace {

// The reference rows and margins are the classic evaluation's: its features off
// for the test, back on after it.
struct ClassicEval {
    // The switch is global, so the object must be constructed before the first eval call whose
    // exact score matters.
    ClassicEval() { Features::setClassic(true); }
    // Runs on every way out of the test, an early return from a failed ASSERT included. It does
    // not restore a remembered state: the features are switched on whatever they were before.
    ~ClassicEval() { Features::setClassic(false); }
};

// A legal-looking position with the given numbers of pawns and officers
// (non-pawn units, kings included), shared out as evenly as possible.
std::string fenWithCounts(int pawns, int officers) {
    char sq[64];
    for (char& c : sq) c = '.';
    // The kings are two of the officers, which is why the loop below places only officers - 2
    // pieces.
    sq[E1] = 'K', sq[E8] = 'k';
    const int whiteOfficers[] = {A1, B1, C1, D1, F1, G1, H1, A4, B4};
    const int blackOfficers[] = {A8, B8, C8, D8, F8, G8, H8, A5, B5};
    // The home pieces first, so that every count is material a game can reach.
    const char kinds[] = "RNBQBNRNN";
    // Even i goes to White and odd i to Black, so an odd count gives White the extra piece. With
    // 13 officers i runs from 0 to 10: White gets R N B Q B N and Black R N B Q B. Adding 32 turns
    // an ASCII capital into its small letter. The tables hold nine squares a side, so officers may
    // not exceed 20.
    for (int i = 0; i < officers - 2; ++i)
        sq[i % 2 ? blackOfficers[i / 2] : whiteOfficers[i / 2]] =
            i % 2 ? char(kinds[i / 2] + 32) : kinds[i / 2];
    // White again gets the odd one: 13 pawns are seven white and six black. More than 16 would run
    // past the end of the rank.
    for (int i = 0; i < pawns; ++i) sq[i % 2 ? A7 + i / 2 : A2 + i / 2] = i % 2 ? 'p' : 'P';
    std::string fen;
    for (int row = 0; row < 8; ++row) {
        int empty = 0;
        for (int f = 0; f < 8; ++f) {
            // Relies on squares being numbered from a8 along each rank down to h1, the order in
            // which FEN lists them.
            char c = sq[8 * row + f];
            if (c == '.') {
                ++empty;
                continue;
            }
            // A run of empty squares becomes one digit before the next piece; a rank with only a
            // king on the e-file comes out as 4K3.
            if (empty) fen += char('0' + empty), empty = 0;
            fen += c;
        }
        // Writes the run that reaches the edge of the board, which no piece has ended.
        if (empty) fen += char('0' + empty);
        fen += row < 7 ? '/' : ' ';
    }
    return fen + "w - - 0 1";
}

TEST(EvalPhaseTest, CountsSelectThePhase) {
    struct Case {
        int pawns, officers, phase;
    };
    // Pairs one unit apart pin the borders: 13/13 is still the opening and 13/12 is not, 11/11
    // against 10/11 parts the two middlegames, and 7/7 against 7/6 the endgame. 12/16 and 6/11
    // show that many officers do not make up for missing pawns.
    const Case cases[] = {
        {16, 16, Eval::OPENING},   {13, 13, Eval::OPENING},   {12, 16, Eval::EARLY_MID},
        {13, 12, Eval::EARLY_MID}, {11, 11, Eval::EARLY_MID}, {10, 11, Eval::LATE_MID},
        {16, 11, Eval::EARLY_MID}, {7, 7, Eval::LATE_MID},    {7, 6, Eval::ENDGAME},
        {6, 11, Eval::ENDGAME},    {0, 2, Eval::ENDGAME},
    };
    for (const Case& c : cases) {
        std::string fen = fenWithCounts(c.pawns, c.officers);
        Board* b = setUp(fen);
        // Proves that the fixture has the wanted counts before the phase is judged. The piece
        // totals below include pawns and kings, so taking off the pawns leaves the officers.
        ASSERT_EQ(b->whiteCount[PAWN_P] + b->blackCount[PAWN_P], c.pawns) << fen;
        ASSERT_EQ(b->nWhitePieces + b->nBlackPieces - c.pawns, c.officers) << fen;
        EXPECT_EQ(Eval::phase(b), c.phase) << fen;
    }
    EXPECT_EQ(Eval::phase(setUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")),
              Eval::OPENING);
}

TEST(EvalMaterialTest, MinorAndRookImbalance) {
    struct Case {
        const char* what;
        const char* fen;
        int score;
    };
    // Scores are from White's side: the same rook against two minors gives -65 when White has the
    // rook and 65 when Black has it.
    const Case cases[] = {
        {"extra minor", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 65},
        {"equal", "1n2k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 0},
        {"exchange up", "1n2k3/8/8/8/8/8/8/R3K3 w - - 0 1", 65},
        {"rook against two minors", "1nb1k3/8/8/8/8/8/8/R3K3 w - - 0 1", -65},
        {"black rook against two minors", "r3k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", 65},
        {"two rooks against a minor", "1n2k3/8/8/8/8/8/8/R3K2R w - - 0 1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval::imbalance(setUp(c.fen)), c.score) << c.what;
}

TEST(EvalMaterialTest, RookAgainstMinorInTheEndgame) {
    struct Case {
        const char* what;
        const char* fen;
        int score;
    };
    // The 80 needs pawns on the board and a single minor against the rook; a second minor on
    // either side brings it to 0.
    const Case cases[] = {
        {"rook and pawn against bishop and pawn", "4k3/4p3/8/8/2b5/8/4P3/R3K3 w - - 0 1", 80},
        {"second black bishop", "4k3/4p3/8/8/2bb4/8/4P3/R3K3 w - - 0 1", 0},
        {"knight instead", "4k3/4p3/8/8/2n5/8/4P3/R3K3 w - - 0 1", 80},
        {"black rook", "r3k3/4p3/8/8/8/8/4P3/2N1K3 w - - 0 1", -80},
        {"no pawns at all", "4k3/8/8/8/2b5/8/8/R3K3 w - - 0 1", 0},
        {"knight and bishop both on the board", "4k3/4p3/8/8/2b5/8/4P3/R2NK3 w - - 0 1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval::rookAgainstMinor(setUp(c.fen)), c.score) << c.what;
}

TEST(EvalMaterialTest, QueenReductionFromExactly400) {
    Board* b = setUp("3qk3/8/8/8/8/8/8/3QK3 w - - 0 1");
    // The side ahead by 400 or more loses 75 while the opponent has a queen; 399 leaves the score
    // alone.
    EXPECT_EQ(Eval::queenAdjust(b, 400), -75);
    EXPECT_EQ(Eval::queenAdjust(b, 399), 0);
    EXPECT_EQ(Eval::queenAdjust(b, -400), 75);
    EXPECT_EQ(Eval::queenAdjust(b, -399), 0);
    b = setUp("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");  // no black queen to fear
    EXPECT_EQ(Eval::queenAdjust(b, 400), 0);
    EXPECT_EQ(Eval::queenAdjust(b, -400), 75);
}

TEST(EvalDrawishTest, MaterialCases) {
    struct Case {
        const char* what;
        const char* fen;
        bool drawish;
    };
    // The squares a8 and h1 are light, h8 and a1 dark. A white a-pawn with the dark bishop from c1
    // is therefore drawish, while the light bishop from d1 covers a8 and wins.
    const Case cases[] = {
        // Wrong rook pawn: no bishop of the promotion square's colour.
        {"a-pawn, dark bishop", "8/1k6/8/8/P7/8/8/K1B5 w - - 0 1", true},
        {"a-pawn, light bishop", "8/1k6/8/8/P7/8/8/K2B4 w - - 0 1", false},
        {"h-pawn, light bishop", "8/6k1/8/8/7P/8/8/3BK3 w - - 0 1", true},
        {"h-pawn, dark bishop", "8/6k1/8/8/7P/8/8/2B1K3 w - - 0 1", false},
        {"h-pawn, bishops of both colours", "8/6k1/8/8/7P/8/8/2BBK3 w - - 0 1", false},
        {"a-pawn, bishops of both colours", "8/1k6/8/8/P7/8/8/K1BB4 w - - 0 1", false},
        {"black h-pawn, dark bishop", "k2b4/8/8/7p/8/8/8/1K6 w - - 0 1", true},
        {"black h-pawn, light bishop", "k1b5/8/8/7p/8/8/8/1K6 w - - 0 1", false},
        {"black a-pawn, light bishop", "2b1k3/8/8/p7/8/8/6K1/8 w - - 0 1", true},
        {"black a-pawn, dark bishop", "3bk3/8/8/p7/8/8/6K1/8 w - - 0 1", false},
        {"black a-pawn, bishops of both colours", "2bbk3/8/8/p7/8/8/6K1/8 w - - 0 1", false},
        {"a-pawn side behind in material", "r7/1k6/8/8/P7/8/8/K1B5 w - - 0 1", false},
        {"two pawns", "8/1k6/8/8/P7/P7/8/K1B5 w - - 0 1", false},
        {"centre pawn", "8/1k6/8/8/3P4/8/8/K1B5 w - - 0 1", false},
        // Without pawns: a difference of at most a minor piece is drawish ...
        {"rook against bishop", "4k3/8/8/2b5/8/8/8/R3K3 w - - 0 1", true},
        {"rook and knight against rook", "r3k3/8/8/8/8/8/8/R2NK3 w - - 0 1", true},
        {"two bishops against bishop", "4k3/8/8/2b5/8/8/8/2BBK3 w - - 0 1", true},
        {"queen against rook", "r3k3/8/8/8/8/8/8/3QK3 w - - 0 1", false},
        {"lone rook", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
        // ... but for these three-piece cases.
        {"queen against two minors", "4k3/8/8/8/8/8/8/1NB1K2q w - - 0 1", false},
        {"two minors against queen", "1nb1k3/8/8/8/8/8/8/3QK3 w - - 0 1", false},
        {"two bishops against knight", "1n2k3/8/8/8/8/8/8/2BBK3 w - - 0 1", false},
        {"knight against two bishops", "2bbk3/8/8/8/8/8/8/1N2K3 w - - 0 1", false},
        {"bare kings", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval::drawish(setUp(c.fen)), c.drawish) << c.what;
}

TEST(EvalEndgameTest, DrawishScoreIsDividedBy16) {
    // K+B(dark)+a-pawn against a king off a8: 425 material, pawn entry 4 + 22 - 9,
    // bishop mobility 7, kings 0 - 12; the sum 437 is divided by 16.
    ClassicEval classic;
    Board* b = setUp("8/1k6/8/8/P7/8/8/K1B5 w - - 0 1");
    // Integer division gives 27. The window is wide enough to rule out a lazy exit.
    EXPECT_EQ(Eval::evalObject.eval(b, -100000, 100000), 437 / 16);
    b = setUp("8/1k6/8/8/P7/8/8/K1B5 b - - 0 1");
    // The score is seen from the side to move, so the same position gives -27 with Black to move.
    EXPECT_EQ(Eval::evalObject.eval(b, -100000, 100000), -(437 / 16));
    // With the light bishop on d1 the pawn queens: the sum stays whole.
    b = setUp("8/1k6/8/8/P7/8/8/K2B4 w - - 0 1");
    // A divided sum would be near 27, so anything above 400 shows that the division was not
    // applied.
    EXPECT_GT(Eval::evalObject.eval(b, -100000, 100000), 400);
}

TEST(EvalLazyTest, ExitOnlyOutsideTheMargin) {
    ClassicEval classic;
    struct Case {
        const char* what;
        const char* fen;
    };
    // A middlegame whose cheap part (material, imbalance, bishops, pawns) is
    // far from the full score, and an endgame; each with both sides to move.
    const Case cases[] = {
        {"middlegame", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 0 5"},
        {"middlegame, black",
         "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R b KQkq - 0 5"},
        {"endgame", "8/5k2/8/3R4/8/2n5/4P3/4K3 w - - 0 1"},
        {"endgame, black", "8/5k2/8/3R4/8/2n5/4P3/4K3 b - - 0 1"},
    };
    Eval& ev = Eval::evalObject;
    for (const Case& c : cases) {
        Board* b = setUp(c.fen);
        const int full = ev.eval(b, -100000, 100000);
        // The cheap sum: what a lazy exit returns from an absurdly high window.
        const int before = ev.lazyExits;
        // The window lies far above any real score, which forces the exit; the counter check below
        // confirms that it was taken.
        const int cheap = ev.eval(b, 100000 - 1, 100000);
        EXPECT_EQ(ev.lazyExits, before + 1) << c.what;
        // If both scores were equal, the value check in the window loop could not tell which path
        // had run.
        EXPECT_NE(cheap, full) << c.what << ": fixture cannot tell the exits apart";

        struct Window {
            int alpha, beta;
            bool lazy;
        };
        // The exit needs a distance of at least 88 from the window. With a cheap sum of 100, alpha
        // 187 still gets the full score and 188 exits; on the other side beta 13 gets the full
        // score and 12 exits.
        const Window windows[] = {
            {cheap + 87, cheap + 300, false}, {cheap + 88, cheap + 300, true},
            {cheap - 300, cheap - 87, false}, {cheap - 300, cheap - 88, true},
            {-100000, 100000, false},
        };
        for (const Window& w : windows) {
            const int n = ev.lazyExits;
            const int v = ev.eval(b, w.alpha, w.beta);
            EXPECT_EQ(ev.lazyExits, n + (w.lazy ? 1 : 0)) << c.what << " " << w.alpha;
            // An exit returns the cheap sum itself, not the bound it missed.
            EXPECT_EQ(v, w.lazy ? cheap : full) << c.what << " " << w.alpha;
        }
    }
}

TEST(EvalLazyTest, DrawishEndgameNeverExitsEarly) {
    ClassicEval classic;
    Board* b = setUp("8/1k6/8/8/P7/8/8/K1B5 w - - 0 1");
    const int n = Eval::evalObject.lazyExits;
    // A score of 27 is thousands below alpha, where other positions would exit, yet the full sum
    // is still formed and divided.
    EXPECT_EQ(Eval::evalObject.eval(b, 5000, 5001), 437 / 16);
    EXPECT_EQ(Eval::evalObject.lazyExits, n);
}

}  // namespace

namespace {

TEST(EvalActivityTest, AttackOnTheKingZoneCountsOnlyWithTheFeature) {
    // Queen h5, knight g5 and bishop d3 against the castled king, and the same
    // pieces at home: only the attack gains from the feature.
    const char* attack = "r1b2rk1/pp3ppp/2n1p3/q5NQ/3P4/2PB4/P4PPP/R3K2R w KQ - 0 1";
    const char* quiet = "r1b2rk1/pp3ppp/2n1p3/q7/3P4/2PB1N2/P3QPPP/R3K2R w KQ - 0 1";
    int gain[2];
    for (int i = 0; i < 2; ++i) {
        Board* b = setUp(i ? quiet : attack);
        // Both scores come from the same position, so their difference is the feature's share
        // alone. Each round ends with the switch on, which is how later tests find it.
        Features::on[Features::EVAL_EXTRA] = false;
        const int classic = Eval::evalObject.eval(b, -100000, 100000);
        Features::on[Features::EVAL_EXTRA] = true;
        gain[i] = Eval::evalObject.eval(b, -100000, 100000) - classic;
    }
    EXPECT_GE(gain[0], 50);
    EXPECT_LE(std::abs(gain[1]), 30);
    // Stricter than the two bounds above together: gains of 60 and 20 would pass both, but their
    // difference of 40 fails here.
    EXPECT_GE(gain[0] - gain[1], 50);
}

}  // namespace
