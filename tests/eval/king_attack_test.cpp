#include <gtest/gtest.h>

#include <cstdlib>

#include "core/options.h"
#include "eval_helpers.h"

namespace {

int danger(const char* fen) { return Eval::king_attack_eval(setUp(fen)); }

// Material is level in each; Black's king on f7 or g8. The better one for White first.
TEST(KingAttackTest, AttackersChecksAndShelterDecide) {
    struct Case {
        const char* why;
        const char* better;
        const char* worse;
        int gap;  // at least this much apart
    } cases[] = {
        {"queen on h7 and bishop on f5 against the king on f7, rather than at home",
         "r5r1/pp1nqkpQ/2pb4/3p1B2/3P4/2P2N2/5PPP/R4RK1 w - - 0 1",
         "r5r1/pp1nqkp1/2pb4/3p4/3P4/2P2N2/3QBPPP/R4RK1 w - - 0 1", 120},
        {"the same attack with the queen rather than without both queens",
         "r5r1/pp1nqkpQ/2pb4/3p1B2/3P4/2P2N2/5PPP/R4RK1 w - - 0 1",
         "r5r1/pp1n1kp1/2pb4/3p1B2/3P4/2P2N2/5PPP/R4RK1 w - - 0 1", 100},
        {"the g7 pawn gone: safe knight checks on f6 and h6, a thinner shelter",
         "r1b2rk1/pp3p1p/4p3/q2p3Q/3P2N1/2PB4/P4PPP/R3K2R w KQ - 0 1",
         "r1b2rk1/pp3ppp/4p3/q2p3Q/3P2N1/2PB4/P4PPP/R3K2R w KQ - 0 1", 40},
        {"three pieces at the castled king rather than one",
         "r1b2rk1/pp3ppp/2n1p3/q5NQ/3P4/2PB4/P4PPP/R3K2R w KQ - 0 1",
         "r1b2rk1/pp3ppp/2n1p3/q7/3P4/2PB1N2/P3QPPP/R3K2R w KQ - 0 1", 40},
    };
    for (const Case& c : cases) {
        const int better = danger(c.better), worse = danger(c.worse);
        EXPECT_GE(better - worse, c.gap) << c.why << ": " << better << " against " << worse;
    }
}

TEST(KingAttackTest, NoAttackNoDangerAndTheCapHolds) {
    EXPECT_EQ(danger("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 0);
    // Only kings and pawns: nothing attacks.
    EXPECT_EQ(danger("6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1"), 0);
    // Everything White has at a bare king still stays within the cap.
    const int most = danger("5Q2/4RRBk/6NN/8/8/8/8/1K6 b - - 0 1");
    EXPECT_GT(most, 300);
    EXPECT_LE(most, 700);
}

// The position of the lost game: with the term the attacker is clearly better,
// where the evaluation without it saw little.
TEST(KingAttackTest, FeatureTurnsTheScoreTowardsTheAttacker) {
    const auto saved = Features::on;
    const char* attack = "r5r1/pp1nqkpQ/2pb4/3p1B2/3P4/2P2N2/5PPP/R4RK1 b - - 0 1";
    Board* b = setUp(attack);
    Features::on[Features::KING_DANGER] = false;
    const int without = -Eval::evalObject.eval(b, -100000, 100000);  // White's view
    Features::on[Features::KING_DANGER] = true;
    const int with = -Eval::evalObject.eval(b, -100000, 100000);
    Features::on = saved;
    EXPECT_GE(with - without, 100) << without << " -> " << with;
    EXPECT_GE(with, 300);
}

}  // namespace

namespace {

int threats(const char* fen) { return Eval::threat_eval(setUp(fen)); }

// The better one for White first; each pair differs in the one thing named.
TEST(ThreatTest, AttackedPiecesOutpostsAndTheSeventh) {
    struct Case {
        const char* why;
        const char* better;
        const char* worse;
    } cases[] = {
        {"a black knight attacked by a pawn", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1",
         "4k3/8/8/3n4/8/4P3/8/4K3 w - - 0 1"},
        {"a black rook attacked by a knight", "4k3/8/1r6/8/2N5/8/8/4K3 w - - 0 1",
         "4k3/8/r7/8/2N5/8/8/4K3 w - - 0 1"},
        {"a black bishop attacked and unguarded, rather than guarded by a pawn",
         "4k3/8/8/3b4/8/8/8/3RK3 w - - 0 1", "4k3/8/4p3/3b4/8/8/8/3RK3 w - - 0 1"},
        {"a knight on an outpost rather than where a pawn can chase it",
         "4k3/p7/3p4/3Np3/4P3/8/8/4K3 w - - 0 1", "4k3/p1p5/3p4/3Np3/4P3/8/8/4K3 w - - 0 1"},
        {"a rook on the seventh with the king on the eighth", "4k3/1R6/8/8/8/8/8/4K3 w - - 0 1",
         "4k3/8/1R6/8/8/8/8/4K3 w - - 0 1"},
    };
    for (const Case& c : cases) {
        const int better = threats(c.better), worse = threats(c.worse);
        EXPECT_GT(better, worse) << c.why << ": " << better << " against " << worse;
    }
    EXPECT_EQ(threats("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 0);
}

}  // namespace

namespace {

// With king danger on, the evaluation takes activity's mobility from the attack
// maps: the sum must stay what activity_eval and the danger give apart.
TEST(KingAttackTest, SharedMapsGiveActivitysMobility) {
    const auto saved = Features::on;
    Features::on[Features::KING_DANGER] = true;
    for (const char* fen : {
             "r5r1/pp1nqkpQ/2pb4/3p1B2/3P4/2P2N2/5PPP/R4RK1 w - - 0 1",
             "r1b2rk1/pp3ppp/2n1p3/q5NQ/3P4/2PB4/P4PPP/R3K2R w KQ - 0 1",
             "1rb2rk1/p4p2/2pbp1p1/7p/6nq/2QB3P/PPP2PP1/RNBR2K1 w - - 1 16",
             "r1bqkb1r/pppp1ppp/2n5/3Pp3/4n3/5N2/PPP2PPP/RNBQKB1R w KQkq - 0 1",
             "2q4k/1p2r2p/1Rn4r/p1PQ1pp1/P3p3/2P1P3/5PP1/1R3KN1 w - - 0 35",
         }) {
        Board* b = setUp(fen);
        EXPECT_EQ(Eval::attack_eval(b, true, false, true),
                  Eval::activity_eval(b) + Eval::king_attack_eval(b))
            << fen;
    }
    Features::on = saved;
}

}  // namespace
