/*
 * Checks the text a search prints: console thinking lines with fixed columns, the closing
 * statistics and summary, and the bare lines of XBoard mode. The first group of tests runs real
 * searches and matches the shape of the output, as times and node counts vary. The second group
 * builds a variation by hand through lineFor() and compares whole lines exactly. Mode sets the
 * global output options for one test and must be alive while the search or the dump prints.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/options.h"
#include "notation/notation.h"
#include "search_helpers.h"

namespace {

using searchtest::search;
using searchtest::setUp;

// The line ends are dropped, and a final newline does not add an empty line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// The options of one test, put back afterwards.
struct Mode {
    // Members are initialised in declaration order, before the constructor body: the handle first,
    // then the old values read through it, and only then are the new ones written. Moving the
    // fields would break the saving.
    GlobalGameOptions* o = GlobalGameOptions::getHandle();
    int xboard = o->xboardMode;
    bool post = o->post;
    Mode(int x, bool p) { o->xboardMode = x, o->post = p; }
    ~Mode() { o->xboardMode = xboard, o->post = post; }
};

const char* MIDDLEGAME = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R1BQK2R w KQ - 0 8";

TEST(ThinkingOutputTest, ConsoleLinesHaveTheFixedColumns) {
    Mode m(0, true);
    setUp(MIDDLEGAME);
    const auto r = search(5);
    // Sorts out thinking lines by their start: depth, mark, two numbers with two decimals and a
    // node count. Statistics lines do not match and are skipped below.
    const std::regex head(R"(^[ 0-9][0-9][ .+\-] *[0-9]+\.[0-9]{2} *-?[0-9]+\.[0-9]{2} *[0-9]+ )");
    int thinking = 0, completed = 0;
    for (const std::string& l : lines(r.output)) {
        EXPECT_LE(l.size(), 80u) << l;
        // Exactly 28 blanks and then text. The size is tested before l[28] is read.
        if (l.compare(0, 28, std::string(28, ' ')) == 0 && l.size() > 28 && l[28] != ' ') {
            continue;  // a continuation of a long variation
        }
        if (!std::regex_search(l, head)) continue;
        ++thinking;
        // depth 2, mark 1, time 7, score 7, nodes 10, a blank: the moves start at 28
        EXPECT_EQ(l[7], '.') << l;
        EXPECT_EQ(l[14], '.') << l;
        EXPECT_NE(l[26], ' ') << l;
        EXPECT_EQ(l[27], ' ') << l;
        // gamePly 7 (the FEN's move number - 1), made even for White: 6 / 2 + 1
        EXPECT_EQ(l.substr(28, 2), "4.") << l;
        // The mark '.' stands for a completed iteration; lines printed in between carry another
        // mark or a blank.
        if (l[2] == '.') ++completed;
    }
    EXPECT_GE(thinking, 5);
    EXPECT_EQ(completed, 5);  // one completed line per iteration
}

TEST(ThinkingOutputTest, BlackMoveNumberAndMarksOfTheFirstLine) {
    Mode m(0, true);
    setUp("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R1BQK2R b KQ - 0 7");
    const auto r = search(2);
    const auto ls = lines(r.output);
    ASSERT_FALSE(ls.empty());
    // gamePly 6 with Black to move, made odd (7): move 4, written with "...".
    EXPECT_EQ(ls[0].substr(28, 4), "4...") << ls[0];
    // The very first line never gets "!" (its reference is 100000).
    EXPECT_EQ(ls[0].find('!'), std::string::npos);
}

TEST(ThinkingOutputTest, StatisticsAndSummary) {
    Mode m(0, true);
    setUp(MIDDLEGAME);
    const auto r = search(4);
    for (const char* label :
         {"Nodes ................... = ", "% in Q-Search)", "Hashentries found ....... = ",
          "Beta-cutoffs on 1.move .. = ", "Lazy exits in eval ...... = ", "Extensions:   check = ",
          ", exchange = ", ", matethread = ", "              single move = ", ", ex.ful.prun.= ",
          "TIME USED           = ", " (nodes/sec = ", "SCORE               = ", ", MOVE = ",
          " (PONDER-MOVE = "})
        EXPECT_NE(r.output.find(label), std::string::npos) << label;
    // The newline at the front ties SCORE to the start of a line, and the moves must be in
    // coordinate form, not SAN.
    EXPECT_TRUE(std::regex_search(
        r.output,
        std::regex(
            R"(\nSCORE               = -?\d+, MOVE = [a-h][1-8][a-h][1-8] \(PONDER-MOVE = [a-h][1-8][a-h][1-8]\)\n)")));
}

TEST(ThinkingOutputTest, XBoardPostLinesAndNopostSilence) {
    {
        // Each block has its own Mode, so the options are restored before the next block sets its
        // own.
        Mode m(1, true);
        setUp(MIDDLEGAME);
        const auto r = search(5);
        // Four whole numbers, then the moves, each followed by a blank. There is no decimal point:
        // the score is not divided by 100 as on the console.
        const std::regex post(R"(^[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ ( ?[^ ]+ )*$)");
        int n = 0;
        for (const std::string& l : lines(r.output)) {
            EXPECT_TRUE(std::regex_match(l, post)) << l;
            ++n;
        }
        EXPECT_GE(n, 5);
        // Statistics and summary are for the log only.
        EXPECT_EQ(r.output.find("Nodes"), std::string::npos);
    }
    {
        Mode m(1, false);
        setUp(MIDDLEGAME);
        EXPECT_EQ(search(5).output, "");
    }
}

}  // namespace

namespace {

// A thinking line for a variation given in SAN, printed from the start position.
std::string lineFor(const std::vector<const char*>& sans, int score, int last, bool completed,
                    bool failLow, bool failHigh) {
    // The line is written straight into pv[0] instead of being searched, so the text depends only
    // on the arguments and the fixed node count.
    setUp("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Board& b = Board::board;
    Search s(&b);
    int n = 0;
    for (const char* san : sans) {
        // The list at ply 0 is made anew for each position before the SAN is read.
        b.gen(0, true);
        Notation::SAN_ParseError err;
        const Move m = Notation::san_to_move(san, err, &b);
        EXPECT_EQ(err, Notation::SAN_OK) << san;
        s.pv[0][n++] = {m, Search::PV_SEARCH};
        b.makemove(m);
    }
    // Printing starts from the root position, so the moves played to read the SAN are taken back
    // first.
    for (int i = 0; i < n; ++i) b.takebackmove();
    s.pvLength[0] = n;
    s.nodes = 987;
    s.startTime = monotonic_ms();
    s.lastPrintedScore = last;
    testing::internal::CaptureStdout();
    s.dump_pc_san(7, score, completed, failLow, failHigh);
    // The elapsed time is whatever a loaded machine took since startTime: shown as none.
    const std::string line = testing::internal::GetCapturedStdout();
    // The first group keeps what stands before the time. " 7.   0.01   0.35" becomes " 7." plus a
    // seven-wide "   0.00" plus the rest, so the columns stay in place. The match refers into
    // line, which therefore has to be a named string.
    const std::regex consoleTime(R"(^( ?\d+[.+\- ]) +\d+\.\d\d)"),
        xboardTime(R"(^(\d+ -?\d+ )\d+ )");
    std::smatch m;
    if (std::regex_search(line, m, consoleTime)) return m[1].str() + "   0.00" + m.suffix().str();
    if (std::regex_search(line, m, xboardTime)) return m[1].str() + "0 " + m.suffix().str();
    return line;
}

const std::vector<const char*> RUY = {"e4",  "e5",  "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6",
                                      "O-O", "Be7", "Re1", "b5",  "Bb3", "d6", "c3",  "O-O"};

TEST(ThinkingOutputTest, ConsoleLineFoldsAt79WithTwentyEightBlanks) {
    Mode m(0, true);
    // The first line is 28 columns plus 47 for the moves up to "Be7 ", 75 in all. "6.Re1 " would
    // take it past 79, so it starts the next line.
    EXPECT_EQ(lineFor(RUY, 35, 100000, true, false, false),
              " 7.   0.00   0.35       987 1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 Nf6 5.O-O Be7 \n"
              "                            6.Re1 b5 7.Bb3 d6 8.c3 O-O \n");
}

TEST(ThinkingOutputTest, MarksOfTheLine) {
    Mode m(0, true);
    const std::vector<const char*> two = {"e4", "e5"};
    // The marks compare with the last printed score: 35 after -20 gets "!", 35 after -200 gets
    // "!!".
    EXPECT_EQ(lineFor(two, 35, -20, false, false, true), " 7+   0.00   0.35       987 1.e4! e5 \n");
    EXPECT_EQ(lineFor(two, 35, -200, false, false, false),
              " 7    0.00   0.35       987 1.e4!! e5 \n");
    // A fail low shows its first move only.
    EXPECT_EQ(lineFor(two, -35, 0, false, true, false), " 7-   0.00  -0.35       987 1.e4 \n");
}

TEST(ThinkingOutputTest, XBoardLine) {
    Mode m(1, true);
    const std::vector<const char*> three = {"e4", "e5", "Nf3"};
    EXPECT_EQ(lineFor(three, 35, 100000, true, false, false), "7 35 0 987 e4 e5 Nf3 \n");
}

}  // namespace
