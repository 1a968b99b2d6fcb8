// Polyglot books: the key, the move code, telling the formats apart, the
// look-up and the choice of book moves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "controller/controller.h"
#include "notation/book.h"
#include "notation/pgnparse.h"

namespace {

const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string kData = ZELK_TEST_DATA;

std::string tempName(const char* tag) {
    return std::string("polyglot_test_") + tag + "_" + std::to_string(::getpid()) + ".bin";
}

Board& setUp(const std::string& fen) {
    std::string text = fen;
    EXPECT_TRUE(Board::board.load_fen(text)) << fen;
    Board::board.gen(0, true);
    return Board::board;
}

int squareOf(const char* s) { return (s[0] - 'a') + 8 * ('8' - s[1]); }

// The listed move of the board written in coordinates (e1g1 for castling).
Move listed(const std::string& uci) {
    const int prom = uci.size() > 4 ? std::string(" pnbrq").find(uci[4]) : 0;
    const Move m =
        Board::board.stacks[0].findMove(squareOf(uci.c_str()), squareOf(uci.c_str() + 2), prom);
    EXPECT_FALSE(m.isNull()) << uci;
    return m;
}

void play(const std::string& uci) {
    Board::board.makemove(listed(uci));
    Board::board.gen(0, true);
}

// Polyglot's move code from coordinates, as the format describes it.
uint16_t code(const char* from, const char* to, int prom = 0) {
    auto sq = [](const char* s) { return (s[1] - '1') * 8 + (s[0] - 'a'); };
    return uint16_t(prom << 12 | sq(from) << 6 | sq(to));
}

void writeEntries(const std::string& name, std::vector<PolyglotEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PolyglotEntry& a, const PolyglotEntry& b) { return a.key < b.key; });
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    unsigned char buf[PolyglotEntry::SIZE];
    for (const PolyglotEntry& e : entries) {
        e.toBytes(buf);
        f.write(reinterpret_cast<const char*>(buf), PolyglotEntry::SIZE);
    }
}

// The test positions of book_format.html: the moves from the start, the FEN
// they reach and its key. They cover en passant with and without a pawn
// that could take, and castling rights lost by king moves and a capture.
struct KeyCase {
    std::vector<std::string> moves;
    const char* fen;
    uint64_t key;
};
const KeyCase kKeyCases[] = {
    {{}, kStart, 0x463b96181691fc9cULL},
    {{"e2e4"},
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
     0x823c9b50fd114196ULL},
    {{"e2e4", "d7d5"},
     "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2",
     0x0756b94461c50fb0ULL},
    {{"e2e4", "d7d5", "e4e5"},
     "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2",
     0x662fafb965db29d4ULL},
    {{"e2e4", "d7d5", "e4e5", "f7f5"},
     "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
     0x22a48b5a8e47ff78ULL},
    {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2"},
     "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3",
     0x652a607ca3f242c1ULL},
    {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"},
     "rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4",
     0x00fdd303c946bdd9ULL},
    {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"},
     "rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3",
     0x3c8123ea7b067637ULL},
    {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "a1a3"},
     "rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4",
     0x5c3f9b829b279560ULL},
};

TEST(PolyglotKeyTest, KnownKeysFromFenAndFromMoves) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(Book::polyglotKey(setUp(c.fen)), c.key);
        setUp(kStart);
        for (const std::string& m : c.moves) play(m);
        EXPECT_EQ(Book::polyglotKey(Board::board), c.key);
    }
    // A double step with no pawn beside it leaves the file out, whatever the
    // FEN says; a pawn beside it puts it in even when taking is illegal (pinned).
    EXPECT_EQ(Book::polyglotKey(setUp("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1")),
              Book::polyglotKey(setUp("4k3/8/8/8/4P3/8/8/4K3 b - - 0 1")));
    EXPECT_NE(Book::polyglotKey(setUp("8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1")),
              Book::polyglotKey(setUp("8/8/8/8/k2Pp2Q/8/8/4K3 b - - 0 1")));
}

// Every one of the 781 numbers as the format's document lists them.
TEST(PolyglotKeyTest, RandomNumbersAsPublished) {
    std::ifstream in("/usr/share/doc/polyglot/book_format.html");
    if (!in) GTEST_SKIP() << "polyglot's book_format.html is not installed";
    std::stringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    const std::regex number("U64\\(0x([0-9A-Fa-f]{16})\\)");
    std::vector<uint64_t> published;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), number);
         it != std::sregex_iterator(); ++it)
        published.push_back(std::stoull((*it)[1].str(), nullptr, 16));
    ASSERT_EQ(published.size(), 781u);
    for (int i = 0; i < 781; ++i) EXPECT_EQ(Book::polyglotRandom[i], published[i]) << i;
}

TEST(PolyglotMoveTest, Codes) {
    struct Case {
        const char* fen;
        const char* move;
        uint16_t code;
    };
    const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const char* blackCastles = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
    const char* promotions = "r3k3/1P6/8/8/8/8/6p1/4K2R w - - 0 1";
    const Case cases[] = {
        {kStart, "e2e4", code("e2", "e4")},
        {kStart, "g1f3", code("g1", "f3")},
        {castles, "e1g1", code("e1", "h1")},  // castling: the king takes its rook
        {castles, "e1c1", code("e1", "a1")},
        {castles, "e1f1", code("e1", "f1")},
        {blackCastles, "e8g8", code("e8", "h8")},
        {blackCastles, "e8c8", code("e8", "a8")},
        {blackCastles, "h8h1", code("h8", "h1")},
        {promotions, "b7b8n", code("b7", "b8", 1)},
        {promotions, "b7a8q", code("b7", "a8", 4)},
        {promotions, "b7a8r", code("b7", "a8", 3)},
        {"r3k3/1P6/8/8/8/8/6p1/4K2R b - - 0 1", "g2h1b", code("g2", "h1", 2)},
    };
    for (const Case& c : cases) {
        setUp(c.fen);
        EXPECT_EQ(Book::polyglotMove(listed(c.move)), c.code) << c.fen << " " << c.move;
    }
}

class PolyglotBookTest : public testing::Test {
  protected:
    Controller& ctl = Controller::controller;
    std::string name = tempName("book");
    void TearDown() override {
        ctl.book.setBookFile("");
        std::filesystem::remove(name);
    }
    PolyglotEntry entry(const char* fen, uint16_t move, int weight) {
        return {Book::polyglotKey(setUp(fen)), move, uint16_t(weight), 0};
    }
    // The book moves with their weights as "dd m" would show them.
    std::map<std::string, int> bookMoves() {
        PolyglotEntry entries[MAX_MOVES];
        const int n = ctl.bookEntries(entries);
        std::map<std::string, int> found;
        const MoveStack& st = Board::board.stacks[0];
        for (int i = 0; i < st.moveCount; ++i) {
            const int w = ctl.bookWeightOf(st.moves[i], entries, n);
            if (w >= 0) found[st.moves[i].toString()] = w;
        }
        return found;
    }
};

// Zelk's own books keep being read as such, Polyglot books are recognised,
// and anything else is refused.
TEST_F(PolyglotBookTest, FormatsToldApartByContent) {
    Book book;
    auto formatOf = [&](const std::vector<unsigned char>& bytes) {
        std::ofstream(name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        const bool open = book.setBookFile(name);
        EXPECT_EQ(open, book.isOpen());
        EXPECT_EQ(open, !book.refused());
        return open ? book.format() : Book::NONE;
    };
    auto zelkBytes = [](int n) {  // n sorted records, as createBook writes them
        std::vector<unsigned char> bytes(size_t(n) * BookRecord::SIZE);
        for (int i = 0; i < n; ++i)
            BookRecord::of(uint32_t(i) * 977u, 5, i % 2).toBytes(&bytes[size_t(i) * 12]);
        return bytes;
    };
    EXPECT_EQ(formatOf({}), Book::ZELK);            // empty: no record of either kind
    EXPECT_EQ(formatOf(zelkBytes(4)), Book::ZELK);  // 48 bytes: could be three entries
    EXPECT_EQ(formatOf(zelkBytes(9000)), Book::ZELK);
    std::vector<unsigned char> text(4000, 'x');
    EXPECT_EQ(formatOf(text), Book::NONE);
    EXPECT_TRUE(book.refused());
    // Sorted Polyglot entries; their keys out of order, or a cut entry, are no book.
    std::vector<unsigned char> pg(size_t(3) * 16);
    for (int i = 0; i < 3; ++i)
        PolyglotEntry{uint64_t(i + 1) << 40, code("e2", "e4"), 1, 0}.toBytes(&pg[size_t(i) * 16]);
    EXPECT_EQ(formatOf(pg), Book::POLYGLOT);  // 48 bytes too
    std::vector<unsigned char> big(size_t(9000) * 16);
    for (int i = 0; i < 9000; ++i)
        PolyglotEntry{uint64_t(i / 3) * 0x9E3779B97F4AULL, code("d2", "d4"), 7, 0}.toBytes(
            &big[size_t(i) * 16]);
    EXPECT_EQ(formatOf(big), Book::POLYGLOT);
    std::swap_ranges(big.begin() + 16 * 8000, big.begin() + 16 * 8001, big.begin() + 16 * 8500);
    EXPECT_EQ(formatOf(big), Book::NONE);  // one pair out of order, in a sampled window
    std::vector<unsigned char> cut(pg.begin(), pg.end() - 5);
    EXPECT_EQ(formatOf(cut), Book::NONE);
    std::vector<unsigned char> badMove = pg;
    badMove[8] = 0x80;  // bit 15 of a move
    EXPECT_EQ(formatOf(badMove), Book::NONE);
    // The files in the repository and Debian's GNU Chess book.
    EXPECT_TRUE(book.setBookFile(kData + "/book_e4_d4.bin"));
    EXPECT_EQ(book.format(), Book::ZELK);
    EXPECT_TRUE(book.setBookFile(kData + "/engine-games-16.bin"));
    EXPECT_EQ(book.format(), Book::POLYGLOT);
    // A Zelk look-up on a Polyglot book finds nothing.
    BookRecord probe = BookRecord::of(1, 2, false);
    EXPECT_FALSE(book.findPosition(probe));
    EXPECT_FALSE(book.setBookFile("no/such.bin"));
    EXPECT_FALSE(book.refused());
}

TEST_F(PolyglotBookTest, WeightedLegalMovesOnly) {
    // The knight on e2 is pinned: its entry is never played. a2a3 is switched
    // off (weight 0), and an entry of another position does not count.
    const char* fen = "4k3/4r3/8/8/8/8/P3N3/1N2K3 w - - 0 1";
    writeEntries(name, {entry(fen, code("e2", "c3"), 500), entry(fen, code("b1", "c3"), 3),
                        entry(fen, code("b1", "a3"), 1), entry(fen, code("a2", "a3"), 0),
                        entry(fen, 0, 9),  // move 0 is skipped
                        entry(kStart, code("a2", "a4"), 50)});
    ASSERT_TRUE(ctl.book.setBookFile(name));
    ASSERT_EQ(ctl.book.format(), Book::POLYGLOT);
    setUp(fen);
    const std::map<std::string, int> want = {{"e2c3", 500}, {"b1c3", 3}, {"b1a3", 1}, {"a2a3", 0}};
    EXPECT_EQ(bookMoves(), want);
    std::map<std::string, int> played;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::srand(seed);
        ++played[ctl.randomBookMove(true).toString()];
    }
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(played["b1c3"] + played["b1a3"], 400);
    EXPECT_GT(played["b1c3"], 2 * played["b1a3"]);
    EXPECT_GT(played["b1a3"], 40);
    EXPECT_EQ(Board::board.gamePly, 0);

    // Castling entries (king takes rook) play the castling moves.
    const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    writeEntries(name, {entry(castles, code("e1", "h1"), 1),
                        entry("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", code("e8", "a8"), 1)});
    ASSERT_TRUE(ctl.book.setBookFile(name));
    setUp(castles);
    EXPECT_EQ(ctl.randomBookMove(true).toString(), "e1g1");
    setUp("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    EXPECT_EQ(ctl.randomBookMove(true).toString(), "e8c8");
    // No entry, or zero weights only: no book move.
    setUp(kStart);
    EXPECT_TRUE(ctl.randomBookMove(true).isNull());
}

// Entries whose codes are well formed but name no legal move of the
// position (or a promotion to the wrong piece) are never played, and random
// bytes never open as a book that plays anything illegal.
TEST_F(PolyglotBookTest, NoIllegalMoveFromAnyEntry) {
    const char* fen = "r3k2r/1P6/8/8/8/8/6p1/R3K2R w Qkq - 0 1";  // no short castling
    std::vector<PolyglotEntry> entries;
    std::srand(11);
    while (entries.size() < 300) {
        const int squares = std::rand() % 4096;
        if (squares % 64 != squares / 64)  // a book holds no move from a square to itself
            entries.push_back(
                entry(fen, uint16_t(std::rand() % 5 << 12 | squares), 1 + squares % 7));
    }
    entries.push_back(entry(fen, code("e1", "h1"), 1000));  // castling it has no right to
    entries.push_back(entry(fen, code("b7", "b8"), 1000));  // a promotion without its piece
    entries.push_back(entry(fen, code("b7", "b8", 4), 1));
    writeEntries(name, entries);
    ASSERT_TRUE(ctl.book.setBookFile(name));
    setUp(fen);
    std::set<std::string> legal;
    for (int i = 0; i < Board::board.stacks[0].moveCount; ++i) {
        const Move m = Board::board.stacks[0].moves[i];
        Board::board.makemove(m);
        if (!Board::board.kingAttacked(WHITE)) legal.insert(m.toString());
        Board::board.takebackmove();
    }
    std::set<std::string> played;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::srand(seed);
        played.insert(ctl.randomBookMove(true).toString());
    }
    EXPECT_TRUE(played.count("b7b8q"));
    for (const std::string& m : played) EXPECT_TRUE(legal.count(m)) << m;
    for (int size : {1, 12, 16, 47, 48, 160, 1000, 4096, 70000}) {
        std::vector<char> bytes(static_cast<size_t>(size));
        for (char& c : bytes) c = char(std::rand());
        std::ofstream(name, std::ios::binary | std::ios::trunc).write(bytes.data(), size);
        if (!ctl.book.setBookFile(name)) continue;
        setUp(kStart);
        const Move m = ctl.randomBookMove(true);
        EXPECT_TRUE(m.isNull() || Board::board.makeSaveMove(m)) << size;
    }
}

// The book polyglot make-book wrote from the games of bench/data:
//   polyglot make-book -pgn bench/data/engine-games-1200.pgn
//       -bin tests/data/engine-games-16.bin -max-ply 16 -min-game 1
// Every position of the book is one the games reach in their first 16
// plies (so Zelk's key is Polyglot's for all of them), and each of its moves
// is a legal move played there.
TEST_F(PolyglotBookTest, MakeBookOfTheProjectGames) {
    std::map<uint64_t, std::set<uint16_t>> played;
    PGN_Parser& parser = PGN_Parser::singlePGN_Parser;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(parser.create(nullptr));
    parser.findfirst((kData + "/../../bench/data/engine-games-1200.pgn").c_str());
    int games = 0;
    for (;; parser.findnext()) {
        ++games;
        const std::vector<Move> moves = parser.moveList;
        setUp(kStart);
        for (size_t i = 0; i < moves.size() && i < 16; ++i) {
            played[Book::polyglotKey(Board::board)].insert(Book::polyglotMove(moves[i]));
            Board::board.makemove(moves[i]);
        }
        if (parser.end_of_pgn_db()) break;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(games, 1200);

    std::ifstream in(kData + "/engine-games-16.bin", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size() % 16, 0u);
    int entries = 0, castling = 0;
    for (size_t i = 0; i < bytes.size(); i += 16, ++entries) {
        const PolyglotEntry e = PolyglotEntry::fromBytes(&bytes[i]);
        const auto it = played.find(e.key);
        ASSERT_NE(it, played.end()) << "book key " << std::hex << e.key << " reached by no game";
        EXPECT_TRUE(it->second.count(e.move)) << std::hex << e.key << " move " << e.move;
        castling += e.move == code("e1", "h1") || e.move == code("e8", "h8") ||
                    e.move == code("e1", "a1") || e.move == code("e8", "a8");
    }
    EXPECT_EQ(entries, 4596);
    EXPECT_GT(castling, 100);

    // Played through the controller: from the start the book gives legal moves.
    ASSERT_TRUE(ctl.book.setBookFile(kData + "/engine-games-16.bin"));
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        setUp(kStart);
        for (int ply = 0; ply < 6; ++ply) {
            const Move m = ctl.randomBookMove(true);
            ASSERT_FALSE(m.isNull()) << "seed " << seed << " ply " << ply;
            ASSERT_TRUE(Board::board.makeSaveMove(m));
            Board::board.gen(0, true);
        }
    }
}

// Debian's gnuchess-book: GNU Chess's book.bin.
TEST_F(PolyglotBookTest, GnuChessBook) {
    const std::string path = "/usr/share/games/gnuchess/book.bin";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "gnuchess-book is not installed";
    ASSERT_TRUE(ctl.book.setBookFile(path));
    ASSERT_EQ(ctl.book.format(), Book::POLYGLOT);
    setUp(kStart);
    const std::map<std::string, int> moves = bookMoves();
    EXPECT_GE(moves.size(), 10u);
    for (const char* m : {"e2e4", "d2d4", "g1f3", "c2c4"}) EXPECT_GT(moves.count(m), 0u) << m;
    // Deep into the Sicilian the book still answers.
    for (const char* m : {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4"}) play(m);
    EXPECT_GT(bookMoves().count("g8f6"), 0u);
}

}  // namespace
