/*
 * Runs the createbook console command on small PGN files written to the test's temporary
 * directory. Each test goes through run, which collects the console output and any
 * BadCmdException, and then looks at the book file itself: readBook decodes its records, and
 * recordOf builds the expected ones from FENs. Controller and board are shared objects, so
 * recordOf replaces whatever position the command left on the board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "board/board.h"
#include "controller/controller.h"

namespace {

std::string tempPath(const std::string& name) { return testing::TempDir() + "/cb_" + name; }

std::string writeFile(const std::string& name, const std::string& text) {
    // The unnamed stream is destroyed at the end of its statement, so the text is flushed and the
    // file closed before a command opens it.
    std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs a console line with its standard output captured; the failure's message and code.
struct Outcome {
    std::string output, message;
    // Stays -1 when no BadCmdException was thrown, which is how the tests recognise a command that
    // ran through.
    int code = -1;
};
Outcome run(const std::string& line) {
    Outcome r;
    testing::internal::CaptureStdout();
    try {
        Controller::controller.command(line);
    } catch (const BadCmdException& e) {
        r.message = e.message;
        r.code = e.code;
    }
    // Fetched after the handler, so text printed before a failure is kept and the capture ends on
    // both paths.
    r.output = testing::internal::GetCapturedStdout();
    return r;
}

// One 12-byte record of the file, little-endian.
struct Rec {
    uint32_t key1, key2;
    int count, side;
    bool operator==(const Rec&) const = default;
};
// A file that cannot be opened reads as an empty book. A length that is no multiple of 12 fails
// the check, and the loop then decodes whole records only.
std::vector<Rec> readBook(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string b = s.str();
    EXPECT_EQ(b.size() % 12, 0u);
    std::vector<Rec> recs;
    auto word = [&](size_t i) {
        // Each byte passes through uint8_t because a signed char of 0x80 or more would spread its
        // sign over the higher bits. The bytes 78 56 34 12 give 0x12345678.
        return uint32_t(uint8_t(b[i])) | uint32_t(uint8_t(b[i + 1])) << 8 |
               uint32_t(uint8_t(b[i + 2])) << 16 | uint32_t(uint8_t(b[i + 3])) << 24;
    };
    for (size_t i = 0; i + 12 <= b.size(); i += 12) {
        EXPECT_EQ(b[i + 11], 0);
        recs.push_back({word(i), word(i + 4), int(uint8_t(b[i + 8]) | uint8_t(b[i + 9]) << 8),
                        int(uint8_t(b[i + 10]))});
    }
    return recs;
}

// The record a position gets, its keys taken from a set-up of its FEN.
Rec recordOf(std::string fen, int count) {
    Board& b = Board::board;
    EXPECT_TRUE(b.load_fen(fen)) << fen;
    // The side is the one to move in the position reached, so a position after a white move
    // carries 1.
    return {b.z1, b.z2, count, b.sideToMove == BLACK ? 1 : 0};
}

bool fileOrder(const Rec& a, const Rec& b) {
    // Black to move (flag 1) before white to move.
    return std::make_tuple(a.key1, a.key2, -a.side) < std::make_tuple(b.key1, b.key2, -b.side);
}

TEST(CreateBookTest, RecordsOfEachResult) {
    // Games 2 and 4 have no Result tag, so their result can come only from the end of the move
    // text.
    const std::string pgn = writeFile("games.pgn",
                                      "[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n"
                                      "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n"
                                      "[White \"C\"]\n1. e4 e5 2. Nf3 Nf6 1-0\n\n"
                                      "[Black \"D\"]\n1. d4 d5 2. c4 e6 3. Nc3 0-1\n\n"
                                      "1. e4 c5 1/2-1/2\n\n"
                                      "[Result \"*\"]\n1. c4 *\n");
    const std::string book = tempPath("book.bin");
    std::remove(book.c_str());
    Outcome r = run("createbook " + pgn + " " + book + " 4");
    ASSERT_EQ(r.code, -1) << r.message;
    // [+] marks the moves whose positions enter the book: those of the winner, both sides' in a
    // draw, none for an unknown result. Depth 4 counts half-moves, so 3. Bb5 is not listed.
    EXPECT_NE(r.output.find("GAME : 1   A B 1-0\n e2e4[+] e7e5 g1f3[+] b8c6\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("GAME : 3    D\n d2d4 d7d5[+] c2c4 e7e6[+]\n"), std::string::npos);
    EXPECT_NE(r.output.find("GAME : 4   \n e2e4[+] c7c5[+]\n"), std::string::npos);
    EXPECT_NE(r.output.find("GAME : 5    *\n c2c4\n"), std::string::npos);
    EXPECT_NE(r.output.find("Creating opening book " + book +
                            " succesful.\nNUMBER OF GAMES       : 5\n"
                            "NUMBER OF POSITIONS   : 8\n\n"),
              std::string::npos)
        << r.output;

    // The first four games add two positions each, which makes the 8 reported above. Equal
    // positions share a record: 1. e4 counts in games 1, 2 and 4, and 2. Nf3 in games 1 and 2, so
    // five records hold 3 + 2 + 1 + 1 + 1.
    std::vector<Rec> expected = {
        recordOf("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", 3),
        recordOf("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2", 2),
        recordOf("rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 0 2", 1),
        recordOf("rnbqkbnr/ppp2ppp/4p3/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3", 1),
        recordOf("rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", 1),
    };
    // The expected records are listed in game order, while the book is sorted by its keys.
    std::sort(expected.begin(), expected.end(), fileOrder);
    EXPECT_EQ(readBook(book), expected);
    // The command leaves the PGN file open and read to its end, so asking for the next game finds
    // none.
    EXPECT_TRUE(Controller::controller.pgnFileOpen);
    EXPECT_EQ(run("PGNnext").message, "No more games in database.");
}

TEST(CreateBookTest, DepthAgainstGameLength) {
    const std::string moves = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 ";
    struct Case {
        const char* result;
        int depth, positions;
    };
    // The game has 11 half-moves. Depth 10 leaves five for either winner and ten for a draw; depth
    // 1 covers only White's first move, so a black win adds nothing; depth 99 stops at the game's
    // end with 11.
    const Case cases[] = {
        {"1-0", 10, 5}, {"0-1", 10, 5}, {"1/2-1/2", 10, 10}, {"*", 10, 0},
        {"1-0", 1, 1},  {"0-1", 1, 0},  {"1/2-1/2", 99, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result) + " depth " + std::to_string(c.depth));
        const std::string pgn = writeFile("one.pgn", moves + c.result + "\n");
        const std::string book = tempPath("one.bin");
        Outcome r = run("createbook " + pgn + " " + book + " " + std::to_string(c.depth));
        ASSERT_EQ(r.code, -1) << r.message;
        EXPECT_NE(r.output.find("NUMBER OF POSITIONS   : " + std::to_string(c.positions) + "\n"),
                  std::string::npos);
        // No position repeats within this game, so records and counted positions agree. The
        // unknown result follows a book of ten records under the same name, none of which may
        // remain.
        EXPECT_EQ(readBook(book).size(), static_cast<size_t>(c.positions));
    }
}

TEST(CreateBookTest, Errors) {
    const std::string good = writeFile("good.pgn", "1. e4 e5 1-0\n");
    // The first game is sound and the second has an impossible king move, so the failure comes
    // after positions were already gathered, and still no book may appear.
    const std::string bad = writeFile("bad.pgn", "1. e4 e5 1-0\n\n1. e4 e5 2. Ke3 1-0\n");
    const std::string book = tempPath("err.bin");
    struct Case {
        std::string args, message;
        int code;
    };
    // Code 2 goes with faulty arguments, code 6 with a PGN file that is missing or cannot be
    // played through.
    const Case cases[] = {
        {"", "Not enough parameters.", 2},
        {good, "Not enough parameters.", 2},
        {good + " " + book, "Not enough parameters.", 2},
        {good + " " + book + " 0", "depth not in range.", 2},
        {good + " " + book + " -3", "depth not in range.", 2},
        {good + " " + book + " ten", "depth not in range.", 2},
        {tempPath("missing.pgn") + " " + book + " 5", "File not found.", 6},
        {bad + " " + book + " 5", "SAN-Move not possible.", 6},
        {writeFile("fen.pgn", "[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n1. e4 1-0\n") + " " + book +
             " 5",
         "Illegal FEN position in tag.", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Removed before each case, so that a book found afterwards can only come from this
        // command.
        std::remove(book.c_str());
        Outcome r = run("createbook " + c.args);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.code, c.code);
        EXPECT_FALSE(std::ifstream(book).good()) << "a book was written";
    }
    // A book that cannot be written is reported, not thrown.
    Outcome r = run("createbook " + good + " " + testing::TempDir() + "/no/such/dir/x.bin 5");
    EXPECT_EQ(r.code, -1);
    EXPECT_NE(r.output.find("ERROR: Could not create bookfile.\n"), std::string::npos) << r.output;
}

}  // namespace
