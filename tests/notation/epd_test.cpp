/*
 * Reads EPD lines through Notation::load_epdline, which sets the shared board and returns an id,
 * an operation code and the listed moves. A table of hand-made lines covers accepted and refused
 * operations; then each line of a test suite file is read and its move count compared with a
 * separate split of the text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "notation/notation.h"

namespace {

struct EpdResult {
    bool ok;
    std::string id;
    Notation::OpCodeEnum op;
    std::vector<Move> moves;
};

EpdResult readLine(const std::string& line) {
    EpdResult r;
    r.ok = Notation::load_epdline(line, r.id, r.op, r.moves, &Board::board);
    return r;
}

TEST(EpdTest, OperationsAndErrors) {
    const std::string pos = "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - -";
    struct Case {
        std::string ops;
        bool ok;
        Notation::OpCodeEnum op;
        std::vector<std::string> moves;
        std::string id;
    };
    // Other operations such as acd, ce and pv are passed over, and a trailing carriage return does
    // no harm. Refused are a second move operation, a doubled blank between moves, and a move the
    // queen on g3 cannot make.
    const Case cases[] = {
        {" bm Qg6; id \"WAC.001\";", true, Notation::OPCODE_BM, {"g3g6"}, "\"WAC.001\""},
        {" am Nxc6; id \"x\";", true, Notation::OPCODE_AM, {"e5c6"}, "\"x\""},
        {" bm Qg6 Nf7+;", true, Notation::OPCODE_BM, {"g3g6", "e5f7"}, ""},
        {" acd 5; bm Qg6; ce 32764; pv Qg6 h5 Qh7#;\r", true, Notation::OPCODE_BM, {"g3g6"}, ""},
        {" id \"none\";", true, Notation::OPCODE_NONE, {}, "\"none\""},
        {" am Nxc6; bm Qg6;", false, Notation::OPCODE_AM, {}, ""},
        {" bm Qg6  Nf7;", false, Notation::OPCODE_BM, {}, ""},
        {" bm Qa8;", false, Notation::OPCODE_BM, {}, ""},
    };
    for (const Case& c : cases) {
        EpdResult r = readLine(pos + c.ops);
        EXPECT_EQ(r.ok, c.ok) << c.ops;
        // Checked for refused lines too: with am followed by bm the first code stays. The id and
        // moves are compared only after success.
        EXPECT_EQ(r.op, c.op) << c.ops;
        if (!c.ok) continue;
        EXPECT_EQ(r.id, c.id) << c.ops;
        ASSERT_EQ(r.moves.size(), c.moves.size()) << c.ops;
        for (size_t i = 0; i < c.moves.size(); ++i) EXPECT_EQ(r.moves[i].toString(), c.moves[i]);
    }
    EXPECT_EQ(Board::board.sideToMove, WHITE);
    EXPECT_EQ(Board::board.gamePly, 0);
    // Fewer than four blanks, or a bad position.
    EXPECT_FALSE(readLine(pos).ok);
    EXPECT_FALSE(readLine("8/8/8 w - -").ok);
    EXPECT_FALSE(readLine("8/8/8/8/8/8/8/9 w - - bm Kb2;").ok);
    EXPECT_FALSE(readLine("").ok);
}

TEST(EpdTest, EveryWinAtChessLineReads) {
    std::ifstream in(std::string(ZELK_TEST_DATA) + "/wac.epd");
    ASSERT_TRUE(in);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        ++n;
        EpdResult r = readLine(line);
        ASSERT_TRUE(r.ok) << line;
        EXPECT_NE(r.op, Notation::OPCODE_NONE) << line;
        // As many moves as the operation lists.
        std::string key = r.op == Notation::OPCODE_BM ? " bm " : " am ";
        // Skips the operation name, so the text up to the next semicolon holds just the moves and
        // can be counted by blanks.
        size_t at = line.find(key) + key.size();
        std::istringstream list(line.substr(at, line.find(';', at) - at));
        std::string san;
        size_t count = 0;
        while (list >> san) ++count;
        EXPECT_EQ(r.moves.size(), count) << line;
        EXPECT_EQ(r.id.substr(0, 5), "\"WAC.") << line;
    }
    // A shortened or partly read data file would otherwise pass unnoticed.
    EXPECT_EQ(n, 299);
}

}  // namespace
