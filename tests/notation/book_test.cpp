/*
 * Tests the opening book from its bytes up to the choice of a move. Records are built from
 * position keys, written to a temporary file by createBook or byte by byte, and read back through
 * Book or the shared Controller. The move tests depend on an order: setUp fills move list 0,
 * after() turns moves of that list into records of the positions they lead to, and only then is
 * the book written and opened. Random choices are made predictable by reseeding rand.
 */
#include "notation/book.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "board/board.h"
#include "controller/controller.h"

namespace {

const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The process id keeps test programs running at the same time in one folder from overwriting each
// other's books.
std::string tempName(const char* tag) {
    return std::string("book_test_") + tag + "_" + std::to_string(::getpid()) + ".bin";
}

void writeBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// Keeps the given order and counts, with no sorting or merging. That allows files createBook would
// not produce, such as a zero count, but leaves the caller to list records in book order.
std::vector<unsigned char> bytesOf(const std::vector<BookRecord>& recs) {
    std::vector<unsigned char> bytes(recs.size() * BookRecord::SIZE);
    for (size_t i = 0; i < recs.size(); ++i) recs[i].toBytes(&bytes[i * BookRecord::SIZE]);
    return bytes;
}

// Writes a book quietly.
void create(const std::string& name, std::vector<BookRecord> recs) {
    // The progress report is captured only to keep it out of the test output. A failed ASSERT here
    // leaves this function, not the test that called it.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Book::createBook(name, recs));
    testing::internal::GetCapturedStdout();
}

BookRecord withCount(BookRecord r, int count) {
    r.count = uint16_t(count);
    return r;
}

// The count the book holds for the record's position, or -1.
int countIn(Book& book, BookRecord r) {
    // Cleared first, so that a count returned after a hit can only have come from the file.
    r.count = 0;
    return book.findPosition(r) ? r.count : -1;
}

// Generates list 0 as well, because after() looks its moves up there. Call it before after(), and
// again whenever the position changes.
Board& setUp(const std::string& fen) {
    std::string text = fen;
    EXPECT_TRUE(Board::board.load_fen(text)) << fen;
    Board::board.gen(0, true);
    return Board::board;
}

// The look-up record of the position after a move of the board's list.
BookRecord after(const char* uci) {
    Board& b = Board::board;
    // Squares count from a8 = 0 along the ranks to h1 = 63. For "e2e4" the from square is 4 + 8 *
    // 6 = 52 and the to square 4 + 8 * 4 = 36.
    const Move m = b.stacks[0].findMove((uci[0] - 'a') + 8 * ('8' - uci[1]),
                                        (uci[2] - 'a') + 8 * ('8' - uci[3]), 0);
    EXPECT_FALSE(m.isNull()) << uci;
    b.makemove(m);
    // Taken while the move is on the board, so the keys and the side to move are those of the
    // position reached. A white move therefore gives a record with black to move.
    const BookRecord r = BookRecord::of(b.z1, b.z2, b.sideToMove == BLACK);
    b.takebackmove();
    return r;
}

TEST(BookRecordTest, BytesAndOrder) {
    unsigned char p[12];
    BookRecord::of(0x11223344, 0x55667788, true).toBytes(p);
    // Each field is stored low byte first: two 4-byte keys, then the 2-byte count, then the 2-byte
    // side flag, which is 1 for black. Count 1 with black to move reads as one 32-bit word of 1 +
    // 65536 = 65537; with white to move it is 1.
    const unsigned char want[12] = {0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 1, 0, 1, 0};
    EXPECT_TRUE(std::equal(p, p + 12, want));
    const uint32_t word = p[8] | p[9] << 8 | p[10] << 16 | uint32_t(p[11]) << 24;
    EXPECT_EQ(word, 65537u);
    BookRecord::of(1, 2, false).toBytes(p);
    EXPECT_EQ(p[8] | p[9] << 8 | p[10] << 16, 1);
    const BookRecord r = BookRecord::fromBytes(want);
    EXPECT_EQ(r.key1, 0x11223344u);
    EXPECT_EQ(r.key2, 0x55667788u);
    EXPECT_EQ(r.count, 1);

    // Unsigned keys; black to move before white.
    EXPECT_TRUE(bookOrder(BookRecord::of(1, 0, false), BookRecord::of(0x80000000u, 0, false)));
    EXPECT_TRUE(bookOrder(BookRecord::of(5, 1, false), BookRecord::of(5, 0x90000000u, true)));
    EXPECT_TRUE(bookOrder(BookRecord::of(5, 5, true), BookRecord::of(5, 5, false)));
    EXPECT_FALSE(bookOrder(BookRecord::of(5, 5, false), BookRecord::of(5, 5, true)));
    // A higher count does not put a record ahead of one with the same keys and side.
    EXPECT_FALSE(bookOrder(withCount(BookRecord::of(5, 5, true), 9), BookRecord::of(5, 5, true)));
}

TEST(BookFileTest, ShortAndOddFiles) {
    const std::string name = tempName("short");
    Book book;
    const BookRecord a = withCount(BookRecord::of(10, 20, false), 7);
    const BookRecord b = withCount(BookRecord::of(30, 40, true), 9);
    EXPECT_EQ(countIn(book, a), -1);  // no file open

    writeBytes(name, {});
    ASSERT_TRUE(book.setBookFile(name));
    EXPECT_EQ(countIn(book, a), -1);

    std::vector<unsigned char> bytes = bytesOf({a});
    bytes.pop_back();  // 11 bytes
    writeBytes(name, bytes);
    ASSERT_TRUE(book.setBookFile(name));
    EXPECT_EQ(countIn(book, a), -1);

    // Key 10 before key 30: bytesOf does not sort, so the records are listed in book order here.
    bytes = bytesOf({a, b});
    bytes.push_back(0xFF);  // 25 bytes: two records and a stray byte
    writeBytes(name, bytes);
    ASSERT_TRUE(book.setBookFile(name));
    EXPECT_EQ(countIn(book, a), 7);
    EXPECT_EQ(countIn(book, b), 9);
    EXPECT_EQ(countIn(book, BookRecord::of(30, 40, false)), -1);  // the other side to move

    // A failed look-up leaves the record alone; a found one takes the file's count.
    BookRecord probe = withCount(BookRecord::of(11, 20, false), 123);
    EXPECT_FALSE(book.findPosition(probe));
    EXPECT_EQ(probe.count, 123);
    probe = withCount(BookRecord::of(10, 20, false), 123);
    EXPECT_TRUE(book.findPosition(probe));
    EXPECT_EQ(probe.count, 7);
    EXPECT_EQ(probe.key1, 10u);

    EXPECT_FALSE(book.setBookFile("no/such/book.bin"));
    EXPECT_EQ(countIn(book, a), -1);      // the old file is closed
    EXPECT_FALSE(book.setBookFile("."));  // a folder is no book
    std::filesystem::remove(name);
}

TEST(BookFileTest, CreateBookMergesCountsAndSides) {
    const std::string name = tempName("create");
    std::vector<BookRecord> recs;
    std::map<std::tuple<uint32_t, uint32_t, int>, int> want;
    std::srand(7);
    // k1 takes at most 300 values, k2 three for each k1, and the side two. That makes at most 1800
    // different records out of 5000, so repeats are certain.
    for (int i = 0; i < 5000; ++i) {
        // Few distinct keys, so that many positions repeat, some with both sides.
        const uint32_t k1 = uint32_t(std::rand() % 300) * 0x01010101u, k2 = ~k1 ^ uint32_t(i % 3);
        const bool black = std::rand() % 2;
        recs.push_back(BookRecord::of(k1, k2, black));
        // Tallies the expected counts independently; the size of the map is also the number of
        // 12-byte records the file must hold.
        ++want[{k1, k2, black}];
    }
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Book::createBook(name, recs));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nCreating book: " + name +
                  "\nSorting data ... OK\nCounting duplicates ... OK\nWriting data ... OK\n\n");
    EXPECT_EQ(std::filesystem::file_size(name), want.size() * 12);

    Book book;
    ASSERT_TRUE(book.setBookFile(name));
    for (const auto& [key, count] : want)
        ASSERT_EQ(
            countIn(book, BookRecord::of(std::get<0>(key), std::get<1>(key), std::get<2>(key))),
            count);
    EXPECT_EQ(countIn(book, BookRecord::of(1, 2, false)), -1);

    // The same position with both sides to move: black's record first.
    create(name,
           {BookRecord::of(5, 6, false), BookRecord::of(5, 6, true), BookRecord::of(5, 6, false)});
    std::ifstream f(name, std::ios::binary);
    unsigned char first[24];
    ASSERT_TRUE(f.read(reinterpret_cast<char*>(first), 24));
    EXPECT_EQ(BookRecord::fromBytes(first).sideFlag, 1);
    EXPECT_EQ(BookRecord::fromBytes(first).count, 1);
    EXPECT_EQ(BookRecord::fromBytes(first + 12).sideFlag, 0);
    // The two white records were merged although black's stood between them in the input, so
    // sorting has to come before counting.
    EXPECT_EQ(BookRecord::fromBytes(first + 12).count, 2);
    std::filesystem::remove(name);
}

TEST(BookFileTest, CountStopsAt65535) {
    const std::string name = tempName("cap");
    // 65537 is one full turn of a 16-bit counter plus one: a count that wrapped would read 1
    // instead of 65535. The extra record shows that counting goes on correctly after the capped
    // run.
    std::vector<BookRecord> recs(65537, BookRecord::of(42, 43, false));
    recs.push_back(BookRecord::of(44, 45, true));
    create(name, recs);
    EXPECT_EQ(std::filesystem::file_size(name), 24u);
    Book book;
    ASSERT_TRUE(book.setBookFile(name));
    EXPECT_EQ(countIn(book, BookRecord::of(42, 43, false)), 65535);
    EXPECT_EQ(countIn(book, BookRecord::of(44, 45, true)), 1);
    std::filesystem::remove(name);
}

TEST(BookFileTest, UnwritablePath) {
    std::vector<BookRecord> recs = {BookRecord::of(1, 2, false)};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Book::createBook("no/such/dir/x.bin", recs));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Writing data ... \nERROR in book\nCouldn't open no/such/dir/x.bin\n"),
              std::string::npos)
        << said;
}

// These tests share the global Controller and its book. TearDown closes the book before deleting
// its file, so no test leaves the next one with an open book.
class BookMoveTest : public testing::Test {
  protected:
    Controller& ctl = Controller::controller;
    std::string name = tempName("moves");
    void TearDown() override {
        ctl.book.setBookFile("");  // closes it
        std::filesystem::remove(name);
    }
    void useBook(std::vector<BookRecord> recs) {
        create(name, std::move(recs));
        ASSERT_TRUE(ctl.book.setBookFile(name));
    }
};

TEST_F(BookMoveTest, WeightedByTheCounts) {
    setUp(kStart);
    // The arguments are evaluated first, so after() works on the list made by setUp. The weights
    // are 3 and 1, a total of 4.
    useBook({withCount(after("e2e4"), 3), withCount(after("d2d4"), 1)});
    // The candidates come in list order.
    int e4 = -1, d4 = -1;
    const MoveStack& st = Board::board.stacks[0];
    for (int i = 0; i < st.moveCount; ++i) {
        if (st.moves[i].toString() == "e2e4") e4 = i;
        if (st.moves[i].toString() == "d2d4") d4 = i;
    }
    ASSERT_GE(e4, 0);
    ASSERT_GE(d4, 0);
    const std::string first = e4 < d4 ? "e2e4" : "d2d4", second = e4 < d4 ? "d2d4" : "e2e4";
    const int firstWeight = e4 < d4 ? 3 : 1;
    bool seen[4] = {};
    for (unsigned seed = 1; seed < 200; ++seed) {
        std::srand(seed);
        // Draws the number randomBookMove will get, then seeds again so that it really gets it.
        // With e2e4 first in the list and weight 3, r = 6 gives 6 % 4 = 2 and picks e2e4, while r
        // = 7 gives 3 and picks d2d4.
        const int r = std::rand();
        std::srand(seed);
        const Move m = ctl.randomBookMove(true);
        seen[r % 4] = true;
        EXPECT_EQ(m.toString(), r % 4 < firstWeight ? first : second) << r;
        std::srand(seed);
        // Without weighting the counts are ignored, and each of the two candidates gets one share:
        // even r takes the first, odd r the second.
        EXPECT_EQ(ctl.randomBookMove(false).toString(), r % 2 == 0 ? first : second);
    }
    // Every remainder must have turned up, otherwise the loop might have tested only one of the
    // two moves.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
    EXPECT_EQ(Board::board.gamePly, 0);  // nothing played
}

TEST_F(BookMoveTest, NoMoveWithoutContinuation) {
    setUp(kStart);
    const BookRecord e4 = after("e2e4");
    // The book holds the position after e2e4 itself but none that black can reach from it, so
    // there is nothing to play once that position is set up.
    useBook({e4, BookRecord::of(1, 2, true)});
    setUp("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_TRUE(ctl.randomBookMove(true).isNull());
    // A book not written by Zelk with zero counts only.
    setUp(kStart);
    // Written by hand to keep the zero count. Weighted choice then has a total of 0 and finds no
    // move, while unweighted choice needs only the record to be present.
    writeBytes(name, bytesOf({withCount(e4, 0)}));
    ASSERT_TRUE(ctl.book.setBookFile(name));
    EXPECT_TRUE(ctl.randomBookMove(true).isNull());
    EXPECT_EQ(ctl.randomBookMove(false).toString(), "e2e4");
}

TEST_F(BookMoveTest, NeverAnIllegalMove) {
    // The knight on e2 is pinned: e2c3 is generated but illegal.
    setUp("4k3/4r3/8/8/8/8/4N3/1N2K3 w - - 0 1");
    const BookRecord pinned = after("e2c3");
    useBook({pinned});
    EXPECT_TRUE(ctl.randomBookMove(true).isNull());
    // After merging, the illegal move has weight 50 against 1. If it took any part in the draw,
    // b1c3 could hardly come out for all 19 seeds.
    std::vector<BookRecord> recs(50, pinned);
    recs.push_back(after("b1c3"));
    useBook(recs);
    for (unsigned seed = 1; seed < 20; ++seed) {
        std::srand(seed);
        EXPECT_EQ(ctl.randomBookMove(true).toString(), "b1c3");
    }
}

TEST_F(BookMoveTest, LoadBookCommand) {
    create(name, {BookRecord::of(1, 2, false)});
    const bool before = ctl.useBook;
    testing::internal::CaptureStdout();
    ctl.command("loadbook " + name);
    EXPECT_TRUE(ctl.useBook);
    ctl.command("loadbook off");
    EXPECT_FALSE(ctl.useBook);
    // Loads a good book again so that the flag is on before the failing load, which must turn it
    // off.
    ctl.command("loadbook " + name);
    ctl.command("loadbook no_such_book.bin");
    EXPECT_FALSE(ctl.useBook);
    // Two successful loads and one error: "loadbook off" prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Using opening book " + name + ".\nUsing opening book " + name +
                  ".\nError\nCould not load opening book no_such_book.bin\n");
    // The Controller outlives this test, so the flag goes back to its earlier value.
    ctl.useBook = before;
}

}  // namespace
