#include "search/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "core/options.h"
#include "notation/notation.h"
#include "search/incmovegen.h"
#include "search_helpers.h"

namespace {

using searchtest::quietGo;
using searchtest::search;
using searchtest::setUp;

// The score is 100000 minus the plies to mate: mate in one move gives 99999, in two moves (3
// plies) 99997, in three moves (5 plies) 99995.
struct MateCase {
    const char* fen;
    const char* move;
    int score;
    int lastDepth;  // deepening stops in the first iteration deeper than the mate
};

class MateTest : public testing::TestWithParam<MateCase> {};

TEST_P(MateTest, FindsTheMateAndStops) {
    const MateCase& c = GetParam();
    setUp(c.fen);
    // The limit of 12 lies well above each lastDepth, so stopping in time has to come from the
    // mate found, not from the limit.
    auto r = search(12);
    EXPECT_EQ(r.best.toString(), c.move);
    EXPECT_EQ(r.score, c.score);
    EXPECT_LE(r.depth, c.lastDepth);
}

INSTANTIATE_TEST_SUITE_P(
    Mates, MateTest,
    testing::Values(
        MateCase{"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 99999, 2},
        MateCase{"r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1", "d5d8", 99997, 4},
        MateCase{"2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1", "b1g6", 99995, 6}));

TEST(SearchTest, NoLegalMoveGivesMateOrStalemateScoreAndNoMove) {
    setUp("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");  // stalemate
    auto r = search(6);
    EXPECT_EQ(r.score, 0);
    EXPECT_TRUE(r.best.isNull());
    setUp("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");  // mated
    r = search(6);
    EXPECT_EQ(r.score, -100000);
    EXPECT_TRUE(r.best.isNull());
}

TEST(SearchTest, RepeatedPositionScoresZero) {
    setUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Board& b = Board::board;
    // The knights go out and back, so the start position stands on the board again with the same
    // side to move and the same rights.
    for (const char* san : {"Nf3", "Nf6", "Ng1", "Ng8"}) {
        Notation::SAN_ParseError err;
        b.gen(0, true);
        Move m = Notation::san_to_move(san, err, &b);
        ASSERT_EQ(err, Notation::SAN_OK) << san;
        b.makemove(m);
    }
    Search s(&b);
    s.pollInput = false;
    // negascout() is called without go(), so the time limit and start time are set here by hand.
    s.timeLimit = 1e9;
    s.startTime = monotonic_ms();
    // The position has occurred only twice at this point, and that already has to count as a draw.
    EXPECT_EQ(s.negascout(-100000, 100000, 48, 1, false, false), 0);
}

TEST(SearchTest, LeavesTheBoardAsFound) {
    setUp("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4");
    Board& b = Board::board;
    const uint32_t keys[4] = {b.z1, b.z2, b.zp1, b.zp2};
    const int ply = b.gamePly, count = b.recordCount(), mat = b.material, ep = b.epSquare;
    const U64 occ = b.occupied();
    // With 50 plies allowed and so little time, the clock may end the search deep in the tree; the
    // moves played down to there have to be taken back too.
    for (long ms : {1L, 50L}) {
        auto r = search(50, ms);
        EXPECT_EQ(r.best.toString(), "h5f7");  // scholar's mate
        EXPECT_EQ(b.z1, keys[0]);
        EXPECT_EQ(b.z2, keys[1]);
        EXPECT_EQ(b.zp1, keys[2]);
        EXPECT_EQ(b.zp2, keys[3]);
        EXPECT_EQ(b.gamePly, ply);
        EXPECT_EQ(b.recordCount(), count);
        EXPECT_EQ(b.material, mat);
        EXPECT_EQ(b.epSquare, ep);
        EXPECT_EQ(b.occupied(), occ);
        EXPECT_EQ(b.sideToMove, WHITE);
    }
}

TEST(SearchTest, SameSearchSameNodesAndMove) {
    const char* fen = "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QK2R w KQ - 0 9";
    Search a(&Board::board), c(&Board::board);
    Move moves[2];
    int64_t counts[2];
    Search* both[2] = {&a, &c};
    for (int i = 0; i < 2; ++i) {
        setUp(fen);  // clears the tables: the same fresh state
        // Ten minutes are allowed for six plies, so the depth and not the clock is meant to end
        // both searches; a clock stop would make the counts differ.
        both[i]->pollInput = false;
        int depth = 0;
        long solved = 0;
        testing::internal::CaptureStdout();
        both[i]->go(600000, depth, false, 6, nullptr, solved, false);
        testing::internal::GetCapturedStdout();
        moves[i] = both[i]->pv[0][0].move;
        // Both counters are added, so a difference that arises only in the quiescence search is
        // noticed as well.
        counts[i] = both[i]->nodes + both[i]->qnodes;
    }
    EXPECT_EQ(moves[0], moves[1]);
    EXPECT_EQ(counts[0], counts[1]);
}

TEST(SearchTest, PVResetLeavesTheTableAsFresh) {
    // A search clears only the PV entries the last one filled: after long lines
    // (a middlegame, a mate, a deep endgame) nothing may stay marked.
    Search s(&Board::board);
    // One Search object serves all three positions, so entries left by a longer line would still
    // be there after a shorter one.
    s.pollInput = false;
    for (const char* fen :
         {"r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QK2R w KQ - 0 9",
          "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1"}) {
        setUp(fen);
        int depth = 0;
        long solved = 0;
        testing::internal::CaptureStdout();
        s.go(600000, depth, false, 9, nullptr, solved, false);
        testing::internal::GetCapturedStdout();
        // With an empty line there would be nothing to reset and the count below would prove
        // nothing.
        ASSERT_GT(s.pvLength[0], 0) << fen;
        s.resetPV();
        int marked = 0;
        // Walks the whole table, not just the part the last line used, and adds 1 for each length
        // or entry that is not cleared.
        for (int p = 0; p < MAX_PLY; ++p) {
            marked += s.pvLength[p] != 0;
            for (int i = 0; i < MAX_PLY; ++i) marked += s.pv[p][i].source != Search::PV_END;
        }
        EXPECT_EQ(marked, 0) << fen;
    }
}

TEST(SearchTest, InterruptedFirstIterationStillGivesALegalMove) {
    // A stale best move from another position must not survive.
    setUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Search s(&Board::board);
    s.pollInput = false;
    // A Black move is planted while White is to move, so it cannot pass for a legal result if go()
    // leaves it in place.
    s.pv[0][0].move = Move::make(E7, E5, PAWN_P, 0, Move::PAWN | Move::DBL_STEP);
    s.nodeMask = 0;  // a time check at every node, and the time is already up
    int depth = 0;
    long solved = 0;
    testing::internal::CaptureStdout();
    s.go(0, depth, false, 50, nullptr, solved, false);
    testing::internal::GetCapturedStdout();
    Board& b = Board::board;
    // Even with no time at all, go() must leave some move of this position in pv[0][0].
    ASSERT_FALSE(s.pv[0][0].move.isNull());
    EXPECT_TRUE(b.makeSaveMove(s.pv[0][0].move));
    b.takebackmove();
}

TEST(SearchTest, SwitchesOffStillFindTheMates) {
    Search s(&Board::board);
    // The three bits run through all eight combinations: mask 5, for example, has null moves and
    // futility on and extensions off.
    for (int mask = 0; mask < 8; ++mask) {
        // Loading again in each round clears the tables, so a mate found with one combination
        // cannot help the next.
        setUp("r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1");
        s.pollInput = false;
        s.nullMovesOn = mask & 1, s.extensionsOn = mask & 2, s.futilityOn = mask & 4;
        int depth = 0;
        long solved = 0;
        testing::internal::CaptureStdout();
        const int score = s.go(600000, depth, false, 5, nullptr, solved, false);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(score, 99997) << mask;
        EXPECT_EQ(s.pv[0][0].move.toString(), "d5d8") << mask;
    }
}

TEST(SearchTest, CheckExtensionFindsTheMateSooner) {
    const char* fen = "2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1";
    Search s(&Board::board);
    s.pollInput = false;
    int depth = 0;
    long solved = 0;
    int scores[2];
    // The mate takes 5 plies and the depth is 3. Without extensions it stays out of reach and the
    // score is below 99900; with them the forced lines get deep enough.
    for (int on = 0; on < 2; ++on) {
        setUp(fen);
        s.extensionsOn = on;
        testing::internal::CaptureStdout();
        scores[on] = s.go(600000, depth, false, 3, nullptr, solved, false);
        testing::internal::GetCapturedStdout();
    }
    EXPECT_LT(scores[0], 99900);
    EXPECT_EQ(scores[1], 99995);
}

TEST(SearchTest, TacticsAtFixedDepth) {
    // A few quick ones of the Win At Chess suite.
    const char* ids[] = {"WAC.001", "WAC.003", "WAC.004", "WAC.008", "WAC.009"};
    std::ifstream f(std::string(ZELK_TEST_DATA) + "/wac.epd");
    ASSERT_TRUE(f.good());
    std::string line;
    int found = 0, tried = 0;
    while (std::getline(f, line)) {
        bool wanted = false;
        // The quotes belong to the search text, so an id matches only as a whole and not as the
        // beginning of a longer one.
        for (const char* id : ids) wanted |= line.find(std::string("\"") + id + "\"") != line.npos;
        if (!wanted) continue;
        std::string id;
        Notation::OpCodeEnum op;
        std::vector<Move> moves;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(Notation::load_epdline(line, id, op, moves, &Board::board));
        Board::board.gen(0, true);
        testing::internal::GetCapturedStdout();
        auto r = search(6);
        ++tried;
        // For best-move lines the move played must be in the list; for the other kind it must not
        // be. Comparing the two booleans covers both.
        if (moveInList(r.best, moves) == (op == Notation::OPCODE_BM))
            ++found;
        else
            ADD_FAILURE() << id << " played " << r.best.toString();
    }
    // Catches ids missing from the file, which would otherwise just lower the number of positions
    // tried.
    EXPECT_EQ(tried, 5);
    EXPECT_EQ(found, 5);
}

}  // namespace

namespace {

TEST(SearchTest, FailLowReSearchUsesItsOwnWindow) {
    setUp("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R1BQK2R w KQ - 0 8");
    Board& b = Board::board;
    Search s(&b);
    s.pollInput = false;
    // rootSearch() is called without go(), so the clock, the iteration depth and the root window
    // are all set by hand.
    s.timeLimit = 1e9;
    s.startTime = monotonic_ms();
    s.iterDepth = 3;
    long solved = -1;
    testing::internal::CaptureStdout();
    // A window far above the score: the first move fails low at once.
    s.rootAlpha = 500, s.rootBeta = 590;
    const int v = s.rootSearch(s.rootAlpha, s.rootBeta, 3, nullptr, solved, false, 0);
    EXPECT_LT(v, 500);
    int searched = 0;
    // rootNodes counts nodes per root move, so an entry above 0 means that the move was searched.
    for (int64_t n : s.rootNodes) searched += n > 0;
    EXPECT_EQ(searched, 1);
    // The re-search window is the root's window: every root move is searched.
    std::fill(std::begin(s.rootNodes), std::end(s.rootNodes), 0);
    // After the fail low v is the new upper limit, so the window reaches from the lowest score to
    // just above v.
    s.rootAlpha = -100000, s.rootBeta = v + 1;
    s.rootSearch(s.rootAlpha, s.rootBeta, 3, nullptr, solved, false, 0);
    testing::internal::GetCapturedStdout();
    searched = 0;
    for (int64_t n : s.rootNodes) searched += n > 0;
    // The list is generated again after the search, and only moves that keep the own king out of
    // check are counted, as only those can have nodes.
    b.gen(0, true);
    int legal = 0;
    for (int i = 0; i < b.stacks[0].moveCount; ++i) {
        b.makemove(b.stacks[0].moves[i]);
        legal += b.positionLegal();
        b.takebackmove();
    }
    EXPECT_EQ(searched, legal);
}

TEST(SearchTest, DeepPlyStaysInsideTheArrays) {
    // A record of 480 plies leaves the search 16: it stays inside the arrays.
    setUp("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    Board& b = Board::board;
    // Four plies bring the kings back to their squares, so 480 plies are 120 rounds of the same
    // position.
    const char* shuffle[] = {"Kd1", "Kd8", "Ke1", "Ke8"};
    Notation::SAN_ParseError err;
    for (int i = 0; i < 480; ++i) {
        b.gen(0, true);
        b.makemove(Notation::san_to_move(shuffle[i % 4], err, &b));
        ASSERT_EQ(err, Notation::SAN_OK);
        b.halfmoveClock = 0;  // no repetition cut-off: every node searches on
    }
    b.gen(0, true);
    const int count = b.recordCount();
    const uint32_t z1 = b.z1;
    // Depth 30 is more than the remaining plies, so the search has to stop at the end of the
    // arrays by itself.
    auto r = search(30, 200);
    EXPECT_FALSE(r.best.isNull());
    EXPECT_EQ(b.recordCount(), count);  // the record is not compacted behind the game's back
    EXPECT_EQ(b.z1, z1);
}

}  // namespace

namespace {

TEST(SearchTest, PonderPlaysTheExpectedReplyAndTakesItBack) {
    setUp("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R1BQK2R w KQ - 0 8");
    Board& b = Board::board;
    Search s(&b);
    s.pollInput = false;
    int depth = 0;
    long solved = 0;
    testing::internal::CaptureStdout();
    // This normal search supplies both the move to play and the reply to ponder on.
    s.go(600000, depth, false, 4, nullptr, solved, false);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(s.hasPonderMove);
    const Move expected = s.ponderMove;
    const uint32_t z1 = b.z1;
    // Pondering happens on the opponent's time: the board is after our move.
    ASSERT_TRUE(b.makeSaveMove(s.pv[0][0].move));
    // Pondering plays the expected reply on the board by itself; this key shows afterwards that
    // the reply was taken back.
    const uint32_t after = b.z1;
    testing::internal::CaptureStdout();
    s.go(36000000, depth, true, 3, nullptr, solved, false);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_NE(text.find("Pondering on " + expected.toString() + "\n"), std::string::npos);
    EXPECT_EQ(text.find("SCORE"), std::string::npos);  // no summary while pondering
    EXPECT_EQ(b.z1, after);
    EXPECT_EQ(s.ponderMove, expected);  // kept for the next ponder search
    b.takebackmove();
    EXPECT_EQ(b.z1, z1);

    // Without an expected reply the ponder search still runs, on the position as it stands, and
    // says so.
    s.hasPonderMove = false;
    testing::internal::CaptureStdout();
    s.go(36000000, depth, true, 2, nullptr, solved, false);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Pondering (no move!)\n"),
              std::string::npos);
}

}  // namespace

namespace {

// Restores the features after a test that switches them.
struct FeatureGuard {
    // The whole array is copied when the guard is created and written back when it goes out of
    // scope, also when a failed ASSERT leaves the test early.
    std::array<bool, Features::COUNT> saved = Features::on;
    ~FeatureGuard() { Features::on = saved; }
};

TEST(SearchFeatureTest, EachFeatureAloneStillFindsTheMates) {
    FeatureGuard guard;
    struct Case {
        const char* fen;
        const char* move;
        int score;
    } cases[] = {{"r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1", "d5d8", 99997},
                 {"2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1", "b1g6", 99995}};
    // Round -1 runs with setClassic(false) and no single switch. From 0 on, setClassic(true) comes
    // first and then one feature is turned on, in that order so the call cannot undo it.
    for (int f = -1; f < Features::COUNT; ++f) {
        Features::setClassic(f >= 0);
        if (f >= 0) Features::on[f] = true;
        for (const Case& c : cases) {
            setUp(c.fen);
            auto r = search(8);
            EXPECT_EQ(r.score, c.score) << c.fen << " feature " << f;
            EXPECT_EQ(r.best.toString(), c.move) << c.fen << " feature " << f;
        }
    }
}

TEST(SearchFeatureTest, SingularExtensionActsAndKeepsTheTactics) {
    // Deep enough for the singular searches below the root: they run, find
    // singular hash moves, and the search still finds the winning moves.
    FeatureGuard guard;
    Features::setClassic(false);
    Features::on[Features::SINGULAR] = true;
    struct Case {
        const char* fen;
        const char* move;
    } cases[] = {{"2br2k1/2q3rn/p2NppQ1/2p1P3/Pp5R/4P3/1P3PPP/3R2K1 w - - 0 1", "h4h7"},
                 {"5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1", "e3g3"}};
    for (const Case& c : cases) {
        setUp(c.fen);
        Search s(&Board::board);
        quietGo(s, 11);
        EXPECT_EQ(s.pv[0][0].move.toString(), c.move) << c.fen;
        EXPECT_GT(s.singularExt, 0) << c.fen;
    }
}

TEST(SearchFeatureTest, AspirationWideningEndsOnAnUnstableScore) {
    // At depth 6 here the root's score flips between two neighbouring values
    // with the window: a window drawn back onto the last bound never ended.
    FeatureGuard guard;
    Features::setClassic(false);
    Features::on[Features::ASPIRATION] = true;
    setUp("r3k2r/pp3p1p/1q6/3pb3/3p4/3Q4/PPP1KPPP/R3R3 w kq - 0 16");
    auto r = search(8);
    EXPECT_GE(r.depth, 8);
    EXPECT_FALSE(r.best.isNull());
    EXPECT_LT(std::abs(r.score), 1000);
}

// The quiet moves at ply 1 in the order the generator hands them out, with the
// continuation row `row` (null: none).
std::vector<Move> quietOrder(const int16_t* row) {
    for (MoveStack& st : Board::board.stacks) st.killer1 = st.killer2 = Move();
    IncMoveGen g(&Board::board, 1, Move(), false);
    g.contRow = row;
    std::vector<Move> out;
    for (Move m = g.next(); !m.isNull(); m = g.next())
        if (!m.has(Move::CAP | Move::EP_CAP | Move::PROM)) out.push_back(m);
    return out;
}

TEST(SearchFeatureTest, ContinuationHistoryOrdersTheRepliesToOneMove) {
    // The same knight-and-king position for each side; the previous move is the
    // other side's king stepping back. The last quiet move rewarded as a reply to
    // it comes first, ahead of the first one with a smaller butterfly history;
    // as a reply to another move it does not.
    struct Side {
        const char* fen;
        Move prev, other;
    } sides[] = {
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", Move::make(E7, E8, KING), Move::make(E8, D8, KING)},
        {"1n2k3/8/8/8/8/8/8/4K3 b - - 0 1", Move::make(E2, E1, KING), Move::make(E1, D1, KING)}};
    Board& b = Board::board;
    for (const Side& side : sides) {
        setUp(side.fen);
        Search s(&b);
        std::fill_n(s.contHistory.get(), Search::CONT_SIZE, int16_t(0));
        std::memset(b.historyTable, 0, sizeof b.historyTable);
        const std::vector<Move> plain = quietOrder(nullptr);
        ASSERT_EQ(plain.size(), 8u) << side.fen;
        const Move first = plain.front(), last = plain.back();
        b.historyTable[first.to()][first.from()] = 500;
        Search::gravityContinuation(s.contRow(side.prev), last, 1600);
        Search::gravityContinuation(s.contRow(side.prev), first, -1600);
        EXPECT_EQ(s.contRow(side.prev)[Search::contIndex(last)], 1600);
        std::vector<Move> order = quietOrder(s.contRow(side.prev));
        EXPECT_EQ(order.front(), last) << side.fen;
        EXPECT_EQ(order.back(), first) << side.fen;
        order = quietOrder(s.contRow(side.other));
        EXPECT_EQ(order.front(), first) << side.fen;
        EXPECT_EQ(order.size(), plain.size());
        std::memset(b.historyTable, 0, sizeof b.historyTable);
    }
}

TEST(SearchFeatureTest, ContinuationHistoryFilledOnlyWithItsLetter) {
    FeatureGuard guard;
    const char* fens[] = {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
                          "rnbqkb1r/pppp1ppp/5n2/4p3/4P3/2N5/PPPP1PPP/R1BQKBNR b KQkq - 2 3"};
    for (bool on : {false, true}) {
        Features::setClassic(false);
        Features::on[Features::CONT_HIST] = on;
        for (const char* fen : fens) {
            setUp(fen);
            Search s(&Board::board);
            quietGo(s, 7);
            int used = 0;
            for (int i = 0; i < Search::CONT_SIZE; ++i) used += s.contHistory[i] != 0;
            if (on)
                EXPECT_GT(used, 50) << fen;
            else
                EXPECT_EQ(used, 0) << fen;
        }
    }
}

TEST(SearchFeatureTest, QuiescenceInCheckHasNoStandingPat) {
    FeatureGuard guard;
    // Black is mated: standing pat would score the material (a rook down).
    setUp("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1");
    Search s(&Board::board);
    s.pollInput = false;
    s.timeLimit = 1e9;
    s.startTime = monotonic_ms();
    Features::setClassic(true);
    // Without the evasions the mate is not seen and the score stays near the material, above
    // -1000.
    EXPECT_GT(s.quiescence(1, -Search::MATE, Search::MATE), -1000);
    Features::on[Features::QS_EVASIONS] = true;
    // The mate is counted from the ply passed in, here 1, so it scores one point better for the
    // mated side than at the root.
    EXPECT_EQ(s.quiescence(1, -Search::MATE, Search::MATE), 1 - Search::MATE);
    // With an escape the evasion is searched, not the static score.
    setUp("6k1/5ppp/8/8/8/8/8/r5K1 w - - 0 1");
    const int v = s.quiescence(1, -Search::MATE, Search::MATE);
    // Being above this bound rules out a mate score, as the king can step out of the check.
    EXPECT_GT(v, -Search::MATE + 100);
    EXPECT_LT(v, -400);  // still a rook down after Kf2/Kg2/Kh2
}

TEST(SearchFeatureTest, HistoryCountersStayBelowTheKillersWithoutOverflow) {
    // 150 million points for one move would outrank the
    // killers (99,999,998) and good captures (and more overflow an int); the counters are halved
    // instead.
    Board& b = Board::board;
    Search s(&b);
    std::memset(b.historyTable, 0, sizeof b.historyTable);
    const Move m = Move::make(G1, F3, KNIGHT, 0, 0);
    const Move other = Move::make(E2, E4, PAWN_P, 0, Move::PAWN | Move::DBL_STEP);
    // The table is indexed by target square first and then by origin. This second counter,
    // 1048576, shows what halving does to moves that were not rewarded.
    b.historyTable[other.to()][other.from()] = 1 << 20;
    for (int i = 0; i < 60000; ++i) s.rewardHistory(m, 50 * 16);  // 2500 each, 150 million
    const int h = b.historyTable[m.to()][m.from()];
    // The lower bound makes sure the counter is halved and not wiped when it gets too large.
    EXPECT_GT(h, Search::HISTORY_LIMIT / 4);
    EXPECT_LE(h, Search::HISTORY_LIMIT);
    EXPECT_LT(Search::HISTORY_LIMIT, 99999998);
    // The others keep their order, halved with it.
    const int o = b.historyTable[other.to()][other.from()];
    EXPECT_GT(o, 0);
    EXPECT_LT(o, 1 << 20);
    // Gravity counters stay within their bound whatever the sequence.
    for (int i = 0; i < 100000; ++i) s.gravityHistory(other, i % 3 ? 1600 : -1600);
    EXPECT_LE(std::abs(b.historyTable[other.to()][other.from()]), Search::GRAVITY_MAX);
    // The table belongs to the global board, so the large values are removed before other tests
    // run.
    std::memset(b.historyTable, 0, sizeof b.historyTable);
}

}  // namespace
