/*
 * Runs the PGN parser over reference files and small texts written to temporary files, then checks
 * the moves, tags, result codes, errors and trace log it produces. A typical test calls create(),
 * then findfirst() for a path and findnext() for later games, and reads the outcome from the
 * parser's public fields. Parsing also plays the main line on the one static board, which the FEN
 * helper overwrites too, so the order of reads matters. Expected failures go through failure(),
 * which turns the exception into a comparable pair.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "notation/pgnparse.h"

namespace {

Board& board() { return Board::board; }

// Names are fixed, so writing the same name again replaces the earlier file.
std::string tempPath(const std::string& name) { return testing::TempDir() + "/pgn_" + name; }

std::string writeFile(const std::string& name, const std::string& text) {
    std::string path = tempPath(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the parser opens it. Binary mode keeps bytes and line ends exactly as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The message and code of a parser call that fails, or "" / 0.
template <class F>
std::pair<std::string, int> failure(F f) {
    // Only ParseErrorException is turned into a pair; other exceptions pass through and fail the
    // test. The parser is captured by reference, so its partial state can be inspected afterwards.
    try {
        f();
    } catch (const ParseErrorException& e) {
        return {e.message, e.code};
    }
    return {"", 0};
}

// here() fills this by position, so the field order must match its braces. There is no field for
// the FEN's full move number.
struct Position {
    uint32_t z1, z2;
    int side, castle, halfmove;
    bool operator==(const Position&) const = default;
};
Position here() {
    return {board().z1, board().z2, board().sideToMove, board().castleRights,
            board().halfmoveClock};
}
Position ofFen(std::string fen) {
    // A rejected FEN records a test failure but does not stop here; the caller still gets whatever
    // the board holds.
    EXPECT_TRUE(board().load_fen(fen)) << fen;
    return here();
}

std::string dataPath(const std::string& name) {
    return std::string(ZELK_TEST_DATA) + "/pgn/" + name;
}

// Every game of the reference files: plies, result and final position.
TEST(PgnFiles, MainLinesMatchTheReference) {
    std::ifstream tsv(dataPath("expected.tsv"));
    ASSERT_TRUE(tsv) << "expected.tsv";
    struct Game {
        int plies;
        std::string result, fen;
    };
    // Rows keep their order within a file, because row g is later compared with the g-th game
    // parsed. A file whose rows are all skipped gets no entry and is not among the 7 counted
    // below.
    std::map<std::string, std::vector<Game>> files;
    std::string line;
    std::getline(tsv, line);  // header
    while (std::getline(tsv, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string field; std::getline(s, field, '\t');) f.push_back(field);
        // Guards the accesses up to f[4]. Used are column 0 (file), 2 (plies), 3 (result) and 4
        // (FEN).
        ASSERT_GE(f.size(), 5u) << line;
        if (f[2] == "-") continue;  // games the reference could not read
        files[f[0]].push_back({std::stoi(f[2]), f[3], f[4]});
    }
    // Without this check an empty table would let the loop below pass without testing anything.
    ASSERT_EQ(files.size(), 7u);
    const std::map<std::string, int> codes = {{"1-0", 0}, {"0-1", 1}, {"1/2-1/2", 2}, {"*", 3}};

    PGN_Parser p;
    ASSERT_TRUE(p.create(nullptr));
    for (const auto& [name, games] : files) {
        if (name == "uci-moves.pgn") continue;  // coordinate moves: see below
        for (size_t g = 0; g < games.size(); ++g) {
            SCOPED_TRACE(name + " game " + std::to_string(g + 1));
            if (g == 0)
                p.findfirst(dataPath(name).c_str());
            else
                p.findnext();
            EXPECT_EQ(static_cast<int>(p.moveList.size()), games[g].plies);
            EXPECT_EQ(p.resultCode, codes.at(games[g].result));
            // Must be taken before ofFen(), which loads the expected position onto the same board.
            Position reached = here();
            EXPECT_EQ(reached, ofFen(games[g].fen));
        }
        // Also proves that the file holds no games beyond those in the table.
        EXPECT_TRUE(p.end_of_pgn_db()) << name;
    }
}

// Null moves and coordinate notation are outside what the parser reads.
TEST(PgnFiles, NullMoveAndCoordinateMovesAreRejected) {
    PGN_Parser p;
    ASSERT_TRUE(p.create(nullptr));
    auto e = failure([&] { p.findfirst(dataPath("anastasian-lewis.pgn").c_str()); });
    EXPECT_EQ(e, std::make_pair(std::string("Syntax Error in SAN-Move."), 2));
    // 40 full moves give 80 plies, plus White's 41st: moves read before the error stay in the
    // list.
    EXPECT_EQ(p.moveList.size(), 81u);  // up to 41. Bxf3, before Z0
    EXPECT_EQ(p.tagList["White"], "Anastasian, A.");

    e = failure([&] { p.findfirst(dataPath("uci-moves.pgn").c_str()); });
    EXPECT_EQ(e, std::make_pair(std::string("SAN-Move not possible."), 2));
    // The same parser held 81 moves before this call, so an empty list shows that findfirst()
    // cleared them.
    EXPECT_TRUE(p.moveList.empty());
}

// One row of the grammar table. The move count is checked for failing games as well, where it is
// the number of main-line plies read before the error.
struct Case {
    const char* what;
    std::string text;
    std::string error;  // "" when the game parses
    int code, moves, result;
};

TEST(PgnGrammar, OneGameCases) {
    // A parser that recursed once per parenthesis would need 100000 nested calls here.
    const std::string deep = std::string(100000, '(') + std::string(100000, ')');
    // Moves inside variations do not count: "1. e4 (1. d4 d5 ...) e5" yields 2. In the failing
    // rows code 2 goes with errors about a move and code 1 with errors in the tokens, tags or
    // structure around it.
    const Case cases[] = {
        {"basic", "[Event \"E\"]\n1. e4 e5 2. Nf3 1-0\n", "", 0, 3, 0},
        {"draw", "1. e4 e5 1/2-1/2\n", "", 0, 2, 2},
        {"black won", "1. f3 e5 2. g4 Qh4# 0-1\n", "", 0, 4, 1},
        {"unfinished", "1. d4 *\n", "", 0, 1, 3},
        {"no line end after the result", "1. e4 e5 1-0", "", 0, 2, 0},
        {"no line end after *", "1. e4 *", "", 0, 1, 3},
        {"suffix annotations", "1. e4! e5?! 2. Nf3!! Nc6?? 3. Bb5!? a6? 1-0\n", "", 0, 6, 0},
        {"comments and NAGs", "1. e4 {best; by (test)} $1 e5 ; rest ( of line\n2. Nf3 $14 $3 *\n",
         "", 0, 3, 3},
        {"nested variations", "1. e4 (1. d4 d5 (1... Nf6 2. c4) 2. c4) (1. c4) e5 (1... c5) *\n",
         "", 0, 2, 3},
        {"deep nesting", "1. e4 " + deep + " e5 *\n", "", 0, 2, 3},
        {"move numbers with and without periods", "1 e4 1... e5 2.Nf3 Nc6 3 . Bb5 *\n", "", 0, 5,
         3},
        {"wrong move number", "7. e4 e5 *\n", "", 0, 2, 3},
        {"castling", "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. O-O Be7 *\n", "", 0, 8, 3},
        {"castling with zeros", "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. 0-0 *\n",
         "Syntax Error in SAN-Move.", 2, 6, 3},
        {"illegal move", "1. e4 e5 2. Ke3 *\n", "SAN-Move not possible.", 2, 2, 3},
        {"ambiguous move", "[FEN \"4k3/8/8/8/8/8/4K3/R6R w - - 0 1\"]\n1. Rd1 *\n",
         "Move is ambiguous.", 2, 0, 3},
        {"end of file in a variation", "1. e4 (1. d4 d5\n", "Unexpected end of file in RAV.", 1, 1,
         3},
        {"stray character", "1. e4 @ 1-0\n", "No match.", 1, 1, 3},
        {"unterminated comment", "1. e4 {never closed\n", "No match.", 1, 1, 3},
        {"missing result", "1. e4 e5\n", "No match.", 1, 2, 3},
        {"empty file", "", "No match.", 1, 0, 3},
        {"FEN tag", "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n1. e4 Kd7 2. e5 *\n", "", 0, 3, 3},
        {"rejected FEN tag", "[FEN \"4k3/8/8/8 w - - 0 1\"]\n1. e4 *\n",
         "Illegal FEN position in tag.", 1, 0, 3},
    };
    // One parser serves all rows, so each row also checks that nothing is left over from the row
    // before, failed or not.
    PGN_Parser p;
    ASSERT_TRUE(p.create(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a known value, so a row expecting 0, 1 or 2 cannot pass on the code left by
        // an earlier row.
        p.resultCode = 3;
        auto e = failure([&] { p.findfirst(writeFile("case.pgn", c.text).c_str()); });
        EXPECT_EQ(e.first, c.error);
        EXPECT_EQ(e.second, c.code);
        EXPECT_EQ(static_cast<int>(p.moveList.size()), c.moves);
        // For failing rows the result column is only a filler and is not compared.
        if (c.error.empty()) {
            EXPECT_EQ(p.resultCode, c.result);
        }
    }
}

TEST(PgnGrammar, TagPairs) {
    PGN_Parser p;
    ASSERT_TRUE(p.create(nullptr));
    // Unquoted value: skipped, stored with the token that stood there. No value at all: the
    // skip ends at its own bracket. A backslash does not escape the quote. Later tags win.
    p.findfirst(writeFile("tags.pgn",
                          "[Event Open]\n[Round]\n[Site \"a\\\"]\n[White \"W1\"]\n[White \"W2\"]\n"
                          "[Black \"\"]\n1. e4 *\n")
                    .c_str());
    EXPECT_EQ(p.tagList["Event"], "Open");
    // In the file this tag reads [Site "a\"], so the value is two characters, the letter and the
    // backslash.
    EXPECT_EQ(p.tagList["Site"], "a\\");
    EXPECT_EQ(p.tagList["White"], "W2");
    EXPECT_EQ(p.tagList["Black"], "");
    // count() is used because tagList["Round"] would itself create the entry and hide its absence.
    EXPECT_EQ(p.tagList.count("Round"), 1u);
    EXPECT_EQ(p.moveList.size(), 1u);

    // A broken pair that the end of the file interrupts fails the game.
    auto e = failure([&] { p.findfirst(writeFile("tags2.pgn", "[Event Open\n").c_str()); });
    EXPECT_EQ(e, std::make_pair(std::string("No match."), 1));
}

TEST(PgnDatabase, GamesOneAfterAnother) {
    // B fails in the middle of its moves with text still to skip, D fails only on reaching E's
    // first tag. The two need different recovery by the next findnext().
    const std::string games =
        "[White \"A\"]\n1. e4 e5 1-0\n\n"
        "[White \"B\"]\n1. e4 e5 2. Ke3 Nc6 0-1\n\n"  // illegal move
        "[White \"C\"]\n1. d4 (1. e4) d5 1/2-1/2\n\n"
        "[White \"D\"]\n1. c4 e5 2. Nc3\n\n"  // no result: the next game's tags end the skip
        "[White \"E\"]\n1. Nf3 *\n";
    PGN_Parser p;
    ASSERT_TRUE(p.create(nullptr));
    p.findfirst(writeFile("db.pgn", games).c_str());
    EXPECT_EQ(p.tagList["White"], "A");
    EXPECT_FALSE(p.end_of_pgn_db());
    EXPECT_EQ(failure([&] { p.findnext(); }).first, "SAN-Move not possible.");
    // Tags are read before the moves, so a failed game can still be identified by them.
    EXPECT_EQ(p.tagList["White"], "B");
    // The failed game is skipped, not read again.
    p.findnext();
    EXPECT_EQ(p.tagList["White"], "C");
    EXPECT_EQ(p.resultCode, 2);
    EXPECT_EQ(failure([&] { p.findnext(); }).first, "No match.");
    // The skip after D must stop in front of E's tags without consuming them, or White would not
    // be "E".
    p.findnext();
    EXPECT_EQ(p.tagList["White"], "E");
    EXPECT_TRUE(p.end_of_pgn_db());
    EXPECT_EQ(failure([&] { p.findnext(); }),
              std::make_pair(std::string("No more games in database."), 3));

    EXPECT_EQ(failure([&] { p.findfirst(tempPath("missing.pgn").c_str()); }),
              std::make_pair(std::string("File not found."), 3));
    // The failed findfirst() has also dropped db.pgn; otherwise this would report that there are
    // no more games.
    EXPECT_EQ(failure([&] { p.findnext(); }), std::make_pair(std::string("No PGN file open."), 3));

    PGN_Parser fresh;
    ASSERT_TRUE(fresh.create(nullptr));
    EXPECT_EQ(failure([&] { fresh.findnext(); }),
              std::make_pair(std::string("No PGN file open."), 3));
}

TEST(PgnDatabase, ByteOrderMarkIsSkipped) {
    PGN_Parser p;
    ASSERT_TRUE(p.create(nullptr));
    // A hex escape runs on for as long as hex digits follow; the bracket after \xBF ends it here.
    p.findfirst(writeFile("bom.pgn", "\xEF\xBB\xBF[Event \"x\"]\n1. e4 *\n").c_str());
    EXPECT_EQ(p.tagList["Event"], "x");
    // Only a complete mark at the very start is dropped.
    auto e =
        failure([&] { p.findfirst(writeFile("bom2.pgn", "\xEF\xBB[Event \"x\"]\n*\n").c_str()); });
    // Two of the three bytes are not treated as a mark, so they reach the tokenizer as ordinary
    // characters and match nothing.
    EXPECT_EQ(e.first, "No match.");
}

TEST(PgnErrorLog, TraceOfAGame) {
    std::string log = tempPath("error.log");
    PGN_Parser p;
    ASSERT_TRUE(p.create(log.c_str()));
    // Newlines inside strings and comments count.
    auto e = failure([&] {
        p.findfirst(
            writeFile("log.pgn", "[Event \"E\nX\"]\n[Site S]\n{a\ncomment}\n2. e4 e5\n\"x\" 1-0\n")
                .c_str());
    });
    EXPECT_EQ(e.first, "No match.");
    const std::string dashes(36, '-');
    // In each error block tokid is the kind that was wanted and lookahead the kind found, numbered
    // as in the KindNames test: 0 is STRING where SYMBOL stood, 12 is GAME_TERMINATION where
    // STRING stood. Moves are numbered by ply from 0.
    const std::string expected =
        "PARSE-FEHLER\n"
        "tokid     = 0\n"
        "lineno    = 3\n"
        "lookahead = SYMBOL\n"
        "-> WARNING: Couldn\xB4t read tagpair in line 3\n"
        "-> SKIPPING\n" +
        dashes + "\n             taglist\n" + dashes +
        "\n\n"
        "[Event ---> E\nX]\n"
        "[Site ---> S]\n"
        "-> Wrong move number indication.\n"
        "MOVE NO#: 0     e2e4               [lineno=6]\n"
        "MOVE NO#: 1     e7e5               [lineno=6]\n"
        "====> RESULT x\n"
        "PARSE-FEHLER\n"
        "tokid     = 12\n"
        "lineno    = 7\n"
        "lookahead = STRING\n";
    // The parser is still alive here, so the log text must reach the file without waiting for its
    // destructor.
    EXPECT_EQ(readFile(log), expected);

    // Without a path logging stops; a log that cannot be written fails create.
    ASSERT_TRUE(p.create(nullptr));
    p.findfirst(writeFile("log2.pgn", "1. e4 *\n").c_str());
    // Unchanged content shows that the second game neither appended to the old log nor truncated
    // it.
    EXPECT_EQ(readFile(log), expected);
    EXPECT_FALSE(p.create((testing::TempDir() + "/no/such/dir/error.log").c_str()));
}

TEST(PgnToken, KindNames) {
    Token t;
    // Indexed by the numeric TokenID, so the order must follow the enum, and the list must reach
    // UNKNOWN_TOKEN because the loop includes it.
    const char* names[] = {
        "STRING", "INTEGER",          ".",   "*",  "[", "]", "(", ")", "<", ">", "NAG",
        "SYMBOL", "GAME_TERMINATION", "???", "???"};
    for (int i = 0; i <= UNKNOWN_TOKEN; ++i) {
        t.id = static_cast<TokenID>(i);
        EXPECT_EQ(t.dumpToString(), names[i]);
    }
}

}  // namespace
