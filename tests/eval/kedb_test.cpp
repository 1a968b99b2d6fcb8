/*
 * Tests the king-and-pawn-against-king database from building through lookup to its file. The
 * tests work on one shared database object and, through setUp, on the one global board, so each
 * build or load replaces the bits that later queries see. The query tests build nothing themselves
 * and read what that object holds at the time. A lookup goes from a FEN to the board, to a
 * normalised index, to a single bit that is set for a win of the pawn side. The load tests move
 * into a temporary working folder, because the database is found by a relative file name.
 */
#include "eval/kedb.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "eval_helpers.h"

namespace {

KEDB& db() { return KEDB::kedbObject; }

// Replaces the position on the global board, so a board set up earlier does not survive this call.
unsigned indexOf(const std::string& fen) { return db().kpk_index(setUp(fen)); }

// The newline ending the last line adds no entry, but a blank line before it does: a text ending
// in "OK" and two newlines gives "OK" and then an empty string.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// The process id keeps test runs that share a folder from using each other's files.
std::string tempName(const char* tag) {
    return std::string("kedb_test_") + tag + "_" + std::to_string(::getpid());
}

// The builder's whole report, and the database it leaves, with the figures
// that an independent implementation of the same analysis finds.
TEST(KedbBuilderTest, PrintedSequenceAndCounts) {
    testing::internal::CaptureStdout();
    const bool written = db().create_kpk_db();
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(written);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Legal Positions: 165676");
    EXPECT_EQ(lines[1], "Won Positions after Phase 0 = 12750");
    size_t i = 2;
    int phase = 1;
    std::string lastWon;
    // Odd phases belong to Black and even ones to White. The loop stops at the first line that is
    // not a phase header, which leaves phase one past the last one printed; hence the minus one in
    // the check below.
    for (; i < lines.size() && lines[i].rfind("Phase = ", 0) == 0; ++phase) {
        const char* side = phase % 2 ? " ... Black To Move" : " ... White To Move";
        EXPECT_EQ(lines[i++], "Phase = " + std::to_string(phase) + side);
        // The line with the total may be absent after a phase, so lastWon keeps the latest one
        // seen.
        if (i < lines.size() && lines[i].rfind("Won Positions = ", 0) == 0) lastWon = lines[i++];
    }
    EXPECT_EQ(phase - 1, 38) << "phase 37 is the last with new wins, 38 finds none";
    EXPECT_EQ(lastWon, "Won Positions = 111282");
    const std::vector<std::string> tail(lines.begin() + static_cast<long>(i), lines.end());
    // These figures agree with the totals above: 163328 + 168024 legal positions are twice 165676,
    // and the wins, 124960 + 97604 once the draws are taken off, are twice 111282.
    const std::vector<std::string> want = {"WTM -- Legal Positions = 163328",
                                           "WTM -- Draws           = 38368",
                                           "BTM -- Legal Positions = 168024",
                                           "BTM -- Draws           = 70420",
                                           "Writing data ... OK",
                                           ""};
    EXPECT_EQ(tail, want);

    // One bit stands for one position, so the number of set bits must equal the last total of wins
    // reported.
    long bitsSet = 0;
    for (uint32_t w : db().bits) bitsSet += __builtin_popcount(w);
    EXPECT_EQ(bitsSet, 111282);
    EXPECT_EQ(std::filesystem::file_size(KEDB::FILE_NAME), 32768u);
}

// Building in the middle of a game must leave the board, its keys, its move list and its record as
// they were. An en-passant capture is played first so that there is a move in the record to take
// back afterwards.
TEST(KedbBuilderTest, KeepsTheGamePosition) {
    Board& b = *setUp("r3k2r/pp3ppp/8/3pP3/8/8/PPP2PPP/R3K2R w KQkq d6 0 12");
    b.gen(0, true);
    b.makemove(b.stacks[0].findMove(E5, D6, 0));  // en passant
    b.gen(0, true);
    // Taken after the second gen, so that the move count belongs to the position after the
    // capture.
    const uint32_t z1 = b.z1, z2 = b.z2, zp1 = b.zp1;
    const int ply = b.gamePly, count = b.recordCount(), listed = b.stacks[0].moveCount;
    const U64 occ = b.occupied(), o90 = b.occ90(), pawns = b.wPawns | b.bPawns;
    const int side = b.sideToMove, castle = b.castleRights, pieces = b.nWhitePieces;

    testing::internal::CaptureStdout();
    db().create_kpk_db();
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(b.z1, z1);
    EXPECT_EQ(b.z2, z2);
    EXPECT_EQ(b.zp1, zp1);
    EXPECT_EQ(b.gamePly, ply);
    EXPECT_EQ(b.recordCount(), count);
    EXPECT_EQ(b.stacks[0].moveCount, listed);
    EXPECT_EQ(b.occupied(), occ);
    EXPECT_EQ(b.occ90(), o90);
    EXPECT_EQ(b.wPawns | b.bPawns, pawns);
    EXPECT_EQ(b.sideToMove, side);
    EXPECT_EQ(b.castleRights, castle);
    EXPECT_EQ(b.nWhitePieces, pieces);
    // Taking the move back needs the stored record, not just the current board: the en-passant
    // square d6 and the white pawn on e5 have to return.
    b.takebackmove();  // the game record is intact
    EXPECT_EQ(b.epSquare, D6);
    EXPECT_TRUE(b.wPawns & BBTables::bbmask[E5]);
}

TEST(KedbIndexTest, NormalisationGivesOneIndex) {
    // d1/d2/d8 is the normalised form of all three.
    const unsigned want = KEDB::index(6 * 4 + 3, D8, D1, true);
    // The pawn number is the row counted from rank 8 times four plus the file, so d2 is 6 * 4 + 3
    // = 27. A pawn on files e to h is mirrored first: e2 with kings on e1 and e8 becomes d2 with
    // d1 and d8.
    EXPECT_EQ(indexOf("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"), want);
    EXPECT_EQ(indexOf("3k4/8/8/8/8/8/3P4/3K4 w - - 0 1"), want);
    // A black pawn is turned into a white one by flipping the ranks and exchanging the kings; here
    // the file is mirrored as well.
    EXPECT_EQ(indexOf("4k3/4p3/8/8/8/8/8/4K3 b - - 0 1"), want);
    // A black pawn on files a-d only flips the ranks.
    EXPECT_EQ(indexOf("3k4/3p4/8/8/8/8/8/3K4 b - - 0 1"), want);
    // The side to move is bit 0, from the pawn side's view.
    EXPECT_EQ(indexOf("4k3/4p3/8/8/8/8/8/4K3 w - - 0 1"), want - 1);
    // Without a pawn there is nothing to look up: a draw.
    EXPECT_EQ(db().query_kpk(indexOf("4k3/8/8/8/8/8/8/4K3 w - - 0 1")), 0);
}

// The arguments are the side to move (1 for the pawn side), the pawn side's king, the defending
// king and the pawn number. With the pawn on a7, phase 0 should find a win just where it can
// promote at once and the new piece cannot be taken.
TEST(KedbBuilderTest, PhaseZero) {
    const int a7 = 1 * 4 + 0;
    for (int A = 0; A < 64; ++A) {
        // From a8 the defending king blocks the pawn, and from b7 it can take on a8. Some of the
        // other king's squares make the position illegal instead, so the check is for anything but
        // a win.
        EXPECT_NE(KEDB::phase0_entry(1, A, A8, a7), KEDB::WON) << A;
        EXPECT_NE(KEDB::phase0_entry(1, A, B7, a7), KEDB::WON) << A;
        EXPECT_EQ(KEDB::phase0_entry(1, A, B8, a7), KEDB::ILLEGAL) << A;  // b8 is in check
        const int c8 = KEDB::phase0_entry(1, A, C8, a7);
        // The pawn's own king stands on the promotion square, so there is no immediate promotion,
        // but the position is still legal.
        if (A == A8) {
            EXPECT_EQ(c8, KEDB::UNDECIDED);
        } else if (A != A7 && (A > D7 || (A & 7) < 1 || (A & 7) > 3)) {
            // The condition leaves out a7, where the pawn stands, and b8, c8, d8, b7, c7 and d7,
            // which are on or beside the defending king.
            EXPECT_EQ(c8, KEDB::WON) << A;
        }
    }
    EXPECT_EQ(KEDB::phase0_entry(1, B6, C8, a7), KEDB::WON);
    EXPECT_EQ(KEDB::phase0_entry(1, B7, C8, a7), KEDB::ILLEGAL);  // kings side by side
    // Black to move is never won in phase 0.
    EXPECT_EQ(KEDB::phase0_entry(0, B6, C8, a7), KEDB::UNDECIDED);
}

TEST(KedbQueryTest, IllegalEntriesAreDraws) {
    long illegal = 0;
    for (int side = 0; side < 2; ++side)
        for (int A = 0; A < 64; ++A)
            for (int B = 0; B < 64; ++B)
                for (int k = 4; k < 28; ++k)
                    if (KEDB::phase0_entry(side, A, B, k) == KEDB::ILLEGAL) {
                        ++illegal;
                        // index takes pawn, defending king, pawn side's king and side, almost the
                        // reverse of phase0_entry. Swapping the two kings would still compile and
                        // would query another position.
                        ASSERT_EQ(db().query_kpk(KEDB::index(k, B, A, side == 1)), 0)
                            << side << " " << A << " " << B << " " << k;
                    }
    // Shows that the loop did reach illegal entries, since otherwise the assertions inside it
    // would prove nothing.
    EXPECT_GT(illegal, 0);
    // Pawn indices outside ranks 7 to 2 hold nothing.
    for (int k : {0, 3, 28, 31}) EXPECT_EQ(db().query_kpk(KEDB::index(k, H8, A1, true)), 0);
}

// Results known from chess: "w" the pawn side wins, "d" a draw. Stalemates
// with the defender to move stay draws.
TEST(KedbQueryTest, AgreesWithKnownResults) {
    struct Case {
        const char* fen;
        char result;
    };
    // Several placements appear with either side to move because the move decides the result: with
    // kings on d3 and d5 and a pawn on d2, White to move draws, while Black to move has to give
    // way and loses.
    const Case cases[] = {
        {"k7/8/8/8/8/8/P7/K7 w - - 0 1", 'd'},    {"7k/8/8/8/8/8/7P/7K b - - 0 1", 'd'},
        {"8/8/8/8/8/4k3/4P3/4K3 w - - 0 1", 'd'}, {"8/8/8/8/8/4k3/4P3/4K3 b - - 0 1", 'd'},
        {"4k3/4P3/4K3/8/8/8/8/8 b - - 0 1", 'd'}, {"4k3/4P3/4K3/8/8/8/8/8 w - - 0 1", 'w'},
        {"4k3/8/8/4P3/4K3/8/8/8 w - - 0 1", 'd'}, {"4k3/8/8/4P3/4K3/8/8/8 b - - 0 1", 'd'},
        {"8/8/8/3k4/8/3K4/3P4/8 w - - 0 1", 'd'}, {"8/8/8/3k4/8/3K4/3P4/8 b - - 0 1", 'w'},
        {"k7/p7/8/8/8/8/8/K7 w - - 0 1", 'd'},    {"8/8/8/8/8/8/p7/K1k5 w - - 0 1", 'd'},
        {"8/8/8/8/8/8/p7/K1k5 b - - 0 1", 'd'},   {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 'w'},
        {"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", 'w'}, {"4k3/8/8/4K3/4P3/8/8/8 w - - 0 1", 'w'},
        {"4k3/8/8/4K3/4P3/8/8/8 b - - 0 1", 'd'}, {"7k/8/8/8/P7/8/8/K7 w - - 0 1", 'w'},
        {"7k/8/8/8/P7/8/8/K7 b - - 0 1", 'w'},    {"k7/8/8/8/8/8/5p2/7K b - - 0 1", 'w'},
        {"k7/8/8/8/8/8/5p2/7K w - - 0 1", 'd'},   {"8/8/1k6/8/8/8/6P1/6K1 w - - 0 1", 'w'},
        {"8/8/8/8/8/8/1p6/1K1k4 w - - 0 1", 'd'}, {"8/8/8/2k5/8/2K5/2P5/8 w - - 0 1", 'd'},
        {"8/8/8/2k5/8/2K5/2P5/8 b - - 0 1", 'w'}, {"8/8/8/5k2/8/5K2/5P2/8 w - - 0 1", 'd'},
        {"8/3k4/8/3PK3/8/8/8/8 w - - 0 1", 'd'},  {"8/3k4/8/3PK3/8/8/8/8 b - - 0 1", 'd'},
        {"1k6/8/K7/P7/8/8/8/8 w - - 0 1", 'd'},   {"1k6/8/K7/P7/8/8/8/8 b - - 0 1", 'd'},
        {"8/8/8/8/8/k7/p7/2K5 w - - 0 1", 'w'},   {"8/8/8/8/8/k7/p7/2K5 b - - 0 1", 'w'},
        {"8/6k1/8/6P1/6K1/8/8/8 w - - 0 1", 'd'}, {"8/6k1/8/6P1/6K1/8/8/8 b - - 0 1", 'd'},
        {"2k5/8/1PK5/8/8/8/8/8 w - - 0 1", 'd'},  {"2k5/8/1PK5/8/8/8/8/8 b - - 0 1", 'w'},
        {"k7/P7/1K6/8/8/8/8/8 b - - 0 1", 'd'},   {"2k5/2P5/2K5/8/8/8/8/8 b - - 0 1", 'd'},
        {"8/8/8/8/8/2k5/2p5/2K5 w - - 0 1", 'd'}, {"8/8/8/8/8/5k2/5p2/5K2 w - - 0 1", 'd'},
        {"8/8/8/5k2/8/5K2/5P2/8 b - - 0 1", 'w'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db().query_kpk(indexOf(c.fen)), c.result == 'w' ? 1 : 0) << c.fen;
}

// The multiplication wraps at 32 bits yet gives a different value for each word, so words that are
// swapped or shifted show up in the comparison. The first word is 0x01020304, stored as the bytes
// 04 03 02 01.
TEST(KedbFileTest, WriteAndReadBack) {
    const std::string name = tempName("rw");
    std::vector<uint32_t> words(KEDB::WORDS);
    for (int i = 0; i < KEDB::WORDS; ++i) words[i] = 0x01020304u * uint32_t(i + 1);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(KEDB::write_db(name, words.data(), KEDB::WORDS));
    std::vector<uint32_t> back(KEDB::WORDS + 4, 0xDEADBEEF);
    ASSERT_TRUE(KEDB::read_db(name, back.data()));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "Writing data ... OK\n\nLoading " + name + " ... OK\n\n");
    EXPECT_TRUE(std::equal(words.begin(), words.end(), back.begin()));
    std::ifstream f(name, std::ios::binary);
    unsigned char first[4] = {};
    f.read(reinterpret_cast<char*>(first), 4);
    EXPECT_EQ(first[0], 0x04);  // little-endian
    EXPECT_EQ(first[3], 0x01);
    EXPECT_EQ(std::filesystem::file_size(name), 32768u);
    std::filesystem::remove(name);
}

TEST(KedbFileTest, LongAndShortFiles) {
    const std::string name = tempName("len");
    {
        // The inner block closes the stream, so all the bytes are on disk before read_db opens the
        // file.
        std::ofstream f(name, std::ios::binary);
        f << std::string(40000, '\xff');
    }
    // Four words more than the database needs, filled with 7, reveal a read that runs past the end
    // when the file is longer than 32768 bytes.
    std::vector<uint32_t> back(KEDB::WORDS + 4, 7);
    testing::internal::CaptureStdout();
    KEDB::read_db(name, back.data());
    for (int i = 0; i < KEDB::WORDS; ++i) ASSERT_EQ(back[i], 0xFFFFFFFFu) << i;
    for (int i = KEDB::WORDS; i < KEDB::WORDS + 4; ++i) EXPECT_EQ(back[i], 7u);  // nothing beyond

    {
        std::ofstream f(name, std::ios::binary | std::ios::trunc);
        // Ten bytes make two whole words and half of a third. The half word must be dropped, so
        // back[2] keeps its 7.
        f << std::string(10, '\0');
    }
    std::fill(back.begin(), back.end(), 7);
    KEDB::read_db(name, back.data());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(back[0], 0u);
    EXPECT_EQ(back[1], 0u);
    EXPECT_EQ(back[2], 7u);  // beyond the end: as it was
    std::filesystem::remove(name);
}

// A failed write is reported and returns false, so the caller can go on, whereas a failed read
// ends the program with code 1.
TEST(KedbFileTest, FailuresAreReported) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(KEDB::write_db("no/such/folder/kedb.kpk", db().bits, KEDB::WORDS));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Writing data ... \nERROR in kedb.cpp\nCouldn't open no/such/folder/kedb.kpk\n");

    const std::string dir = tempName("dir");
    std::filesystem::create_directory(dir);
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run and the
    // database here is not touched.
    EXPECT_EXIT(KEDB::read_db(dir, db().bits), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(KEDB::read_db("no/such/file", db().bits), testing::ExitedWithCode(1), "");
    std::filesystem::remove(dir);
}

// Start-up in a working folder of its own.
class KedbLoadTest : public testing::Test {
  protected:
    // Set when the fixture is constructed, before SetUp changes the folder. dir is built from home
    // and must stay declared after it; being absolute, it is still valid whatever the working
    // folder is.
    std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::path dir = home / tempName("load");
    void SetUp() override {
        std::filesystem::create_directory(dir);
        std::filesystem::current_path(dir);
    }
    // Goes back home before deleting, so the process is not left in a removed folder. remove_all
    // also accepts a folder that a test has already deleted.
    void TearDown() override {
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }
    long winsLoaded() const {
        long n = 0;
        for (uint32_t w : db().bits) n += __builtin_popcount(w);
        return n;
    }
    // The bits are cleared first, so that wins counted afterwards come from this load and not from
    // an earlier test.
    std::string load() {
        std::fill(std::begin(db().bits), std::end(db().bits), 0u);
        testing::internal::CaptureStdout();
        db().load_db();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(KedbLoadTest, MissingFileIsBuiltThenRead) {
    // One line at a first start; the builder's report is for create_kedb.
    std::string said = load();
    EXPECT_EQ(said, "#kedb.kpk missing: KPK database built, written to kedb.kpk\n");
    EXPECT_TRUE(db().loaded);
    EXPECT_EQ(winsLoaded(), 111282);
    EXPECT_EQ(std::filesystem::file_size(KEDB::FILE_NAME), 32768u);

    // The first call left a complete file behind, so this one takes the reading path and must
    // arrive at the same number of wins.
    said = load();
    EXPECT_EQ(said, "Loading kedb.kpk ... OK\n\n");
    EXPECT_EQ(winsLoaded(), 111282);
}

TEST_F(KedbLoadTest, WrongSizeIsBuiltAgain) {
    // An empty file, one a word too short and one a word too long. They are filled with set bits,
    // so using their contents instead of building again would change the count of wins.
    for (int size : {0, 32764, 32772}) {
        {
            std::ofstream f(KEDB::FILE_NAME, std::ios::binary | std::ios::trunc);
            f << std::string(size_t(size), '\xff');
        }
        const std::string said = load();
        EXPECT_EQ(said,
                  "#kedb.kpk was not 32768 bytes long: KPK database built again, written to "
                  "kedb.kpk\n")
            << size;
        EXPECT_EQ(winsLoaded(), 111282) << size;
        EXPECT_EQ(std::filesystem::file_size(KEDB::FILE_NAME), 32768u);
    }
}

TEST_F(KedbLoadTest, UnwritableFolderStillStarts) {
    // A folder that is gone: nothing can be created in it, even by root.
    std::filesystem::remove(dir);
    // Failing to save is not fatal here: the freshly built bits stay in memory and can be queried.
    const std::string said = load();
    EXPECT_EQ(said, "#kedb.kpk missing: KPK database built, kept in memory only\n");
    EXPECT_TRUE(db().loaded);
    EXPECT_EQ(winsLoaded(), 111282);
}

TEST_F(KedbLoadTest, UnreadableFileEndsTheProgram) {
    // A folder bearing the database's name exists but cannot be read as a file. Unlike a missing
    // file or one of the wrong size, this is not answered by building again.
    std::filesystem::create_directory(KEDB::FILE_NAME);
    EXPECT_EXIT(db().load_db(), testing::ExitedWithCode(1), "");
}

}  // namespace
