/*
 * Converts chess moves to SAN and back on the one global board, and compares the results with a
 * reference table, hand-picked edge cases and random texts. A test loads a FEN with setUp(), which
 * also fills the move list in stacks[0]; listed() and legalCount() read that list, so setUp() has
 * to come first. Coordinate moves such as "e2e4" name the expected move independently of the SAN
 * code. A Snapshot taken before the conversions and compared afterwards shows whether they left
 * the board as it was.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "notation/notation.h"

namespace {

using SAN = Notation::SAN_ParseError;
const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

Board& board() { return Board::board; }

// A failed ASSERT leaves only this helper, not the test that called it: gen() is then skipped and
// the caller carries on.
void setUp(const std::string& fen) {
    std::string f = fen;
    ASSERT_TRUE(board().load_fen(f)) << fen;
    // The list also holds moves that leave the own king in check, such as those of a pinned
    // knight, so legality has to be tested separately with legalHere().
    board().gen(0, true);
}

// Takes the lower-case letter of a coordinate move; anything else, "Q" included, gives 0.
int promotionCode(char c) {
    switch (c) {
        case 'n':
            return KNIGHT;
        case 'b':
            return BISHOP;
        case 'r':
            return ROOK;
        case 'q':
            return QUEEN;
    }
    return 0;
}

// The generated word of a coordinate move, or the null move.
Move listed(const std::string& uci) {
    // The lines below index up to uci[3], so shorter texts have to leave here.
    if (uci.size() < 4) return Move();
    // Squares count from a8 = 0 to h1 = 63, row by row from the top. "e2" gives 4 + 8 * 6 = 52 and
    // "e4" gives 4 + 8 * 4 = 36.
    int from = (uci[0] - 'a') + 8 * ('8' - uci[1]);
    int to = (uci[2] - 'a') + 8 * ('8' - uci[3]);
    int prom = uci.size() > 4 ? promotionCode(uci[4]) : 0;
    const MoveStack& s = board().stacks[0];
    for (int i = 0; i < s.moveCount; ++i) {
        Move m = s.moves[i];
        // A pawn reaching the last rank has several words with the same two squares, so for those
        // the piece must match as well. For other moves prom is ignored.
        if (m.from() == from && m.to() == to && (!m.has(Move::PROM) || m.promPiece() == prom))
            return m;
    }
    return Move();
}

// Legality is found by playing the move and looking at the resulting position. The move is taken
// back before returning, so the board is ready for the next one.
bool legalHere(Move m) {
    board().makemove(m);
    bool ok = board().positionLegal();
    board().takebackmove();
    return ok;
}

// Counts within the list setUp() made and does not generate again; each true adds 1.
int legalCount() {
    const MoveStack& s = board().stacks[0];
    int n = 0;
    for (int i = 0; i < s.moveCount; ++i) n += legalHere(s.moves[i]);
    return n;
}

// What the conversions must leave untouched.
struct Snapshot {
    uint32_t z1, z2;
    U64 white, black;
    int side, castle, ep, ply, material, half, listed;
    // Together with the list length this reveals a conversion that rebuilt the list at ply 0
    // differently. Only the first move is compared, so a change further down goes unnoticed.
    Move first;
    // The defaulted comparison covers each member, so a field added to the struct is compared
    // without further work, provided snap() fills it.
    bool operator==(const Snapshot&) const = default;
};
Snapshot snap() {
    Board& b = board();
    // The values must follow the declaration order of Snapshot. For an empty list a null move is
    // stored, because moves[0] could still hold a word from an earlier position.
    return {b.z1,
            b.z2,
            b.wPieces,
            b.bPieces,
            b.sideToMove,
            b.castleRights,
            b.epSquare,
            b.gamePly,
            b.material,
            b.halfmoveClock,
            b.stacks[0].moveCount,
            b.stacks[0].moveCount ? b.stacks[0].moves[0] : Move()};
}

// A long form the reader accepts: piece letter, from and to squares, promotion.
std::string longForm(const std::string& san, const std::string& uci) {
    std::string s;
    // Pawn moves start with a lower-case file letter and get no piece letter. "Nbd2" with "b1d2"
    // becomes "Nb1d2", "O-O" with "e1g1" becomes "Ke1g1", and "exd8=Q" with "e7d8q" becomes
    // "e7d8=Q", without the capture mark.
    if (san[0] >= 'A' && san[0] <= 'Z' && san[0] != 'O') s += san[0];
    if (san[0] == 'O') s += 'K';
    s += uci.substr(0, 4);
    // Upper-case ASCII letters lie 32 below the lower-case ones: 'q' is 113, 'Q' is 81.
    if (uci.size() > 4) s += std::string("=") + char(uci[4] - 32);
    return s;
}

struct Row {
    std::string uci, san;
};

// Groups neighbouring rows with the same FEN. If a FEN came back further down it would open a
// second group, and both the table size and the legal move counts would no longer fit. A file that
// cannot be opened gives an empty table, which the size check in the test reports.
std::vector<std::pair<std::string, std::vector<Row>>> readTable() {
    std::ifstream in(std::string(ZELK_TEST_DATA) + "/san.tsv");
    std::vector<std::pair<std::string, std::vector<Row>>> table;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        // Without a first tab a + 1 wraps round to 0 and the second search finds nothing either,
        // so the check below drops the line.
        size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        std::string fen = line.substr(0, a);
        if (table.empty() || table.back().first != fen) table.push_back({fen, {}});
        // The last column runs to the end of the line, so a trailing carriage return or blank
        // would count as part of the SAN.
        table.back().second.push_back({line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return table;
}

TEST(SanTest, ReferenceTableBothWays) {
    auto table = readTable();
    // This size and the row total at the end are tied to san.tsv: they catch a truncated file or
    // skipped lines, and have to change when the table does.
    ASSERT_EQ(table.size(), 163u);
    size_t rows = 0;
    for (const auto& [fen, moves] : table) {
        setUp(fen);
        Snapshot before = snap();
        // The table lists all legal moves of a position, so a move missing from the generator or
        // from the file shows up here.
        EXPECT_EQ(legalCount(), int(moves.size())) << fen;
        for (const Row& r : moves) {
            ++rows;
            Move m = listed(r.uci);
            ASSERT_FALSE(m.isNull()) << fen << " " << r.uci;
            EXPECT_EQ(Notation::move_to_san(m, &board()), r.san) << fen << " " << r.uci;
            // Starting from an error value proves that the reader itself writes SAN_OK on success.
            SAN err = SAN::SAN_SYNTAX_ERROR;
            EXPECT_EQ(Notation::san_to_move(r.san, err, &board()), m) << fen << " " << r.san;
            EXPECT_EQ(err, SAN::SAN_OK) << fen << " " << r.san;
            std::string lf = longForm(r.san, r.uci);
            err = SAN::SAN_SYNTAX_ERROR;
            EXPECT_EQ(Notation::san_to_move(lf, err, &board()), m) << fen << " " << lf;
            EXPECT_EQ(err, SAN::SAN_OK) << fen << " " << lf;
        }
        EXPECT_TRUE(snap() == before) << "board changed: " << fen;
    }
    EXPECT_EQ(rows, 5077u);
}

TEST(SanTest, ReadingEdgeCases) {
    struct Case {
        const char* fen;
        const char* san;
        SAN error;
        const char* uci;  // the move found, for SAN_OK
    };
    // The knights on b1 and f3 both reach d2, so a bare "Nd2" needs a file or a rank to decide.
    const char* knights = "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1";
    const char* castle = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    // The e7 pawn has a choice of pieces on e8, which is why "e8" alone is ambiguous rather than a
    // syntax error.
    const char* promo = "8/4P3/8/8/8/8/k7/4K3 w - - 0 1";
    // Pawns on b2 and d2 can both take on c3, and there is no bishop: "bxc3" has to be read as the
    // b-file and "Bxc3" as a bishop move.
    const char* pawnCaps = "4k3/8/8/8/8/2n5/1P1P4/4K3 w - - 0 1";
    // The rook on e7 pins the knight on e2 to its king on e1; the knight on b1 is free.
    const char* pinned = "4k3/4r3/8/8/8/8/4N3/1N2K3 w - - 0 1";
    const Case cases[] = {
        // Annotation and check marks.
        {kStart, "e4!?", SAN::SAN_OK, "e2e4"},
        {kStart, "e4?!", SAN::SAN_OK, "e2e4"},
        {kStart, "Nf3+!", SAN::SAN_OK, "g1f3"},
        {kStart, "Nf3#", SAN::SAN_OK, "g1f3"},
        {kStart, "Nf3!+", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "Nf3!!?", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "Nf3++", SAN::SAN_SYNTAX_ERROR, ""},
        // Letters, long forms and malformed texts.
        {kStart, "nf3", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "Nf6", SAN::SAN_NOT_POSSIBLE, ""},
        {kStart, "Ng1f3", SAN::SAN_OK, "g1f3"},
        {kStart, "Ng1xf3", SAN::SAN_OK, "g1f3"},
        {kStart, "e2e4", SAN::SAN_OK, "e2e4"},
        {kStart, "Pe4", SAN::SAN_OK, "e2e4"},
        {kStart, "e2-e4", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "e5", SAN::SAN_NOT_POSSIBLE, ""},
        {kStart, "e9", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "Ze4", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "Nf3=N", SAN::SAN_NOT_POSSIBLE, ""},  // no promotion on a knight move
        {kStart, "", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "e", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "!!", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "N!", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "x", SAN::SAN_SYNTAX_ERROR, ""},
        {kStart, "O-O", SAN::SAN_NOT_POSSIBLE, ""},
        // Castling spellings.
        {castle, "O-O", SAN::SAN_OK, "e1g1"},
        {castle, "O-O-O", SAN::SAN_OK, "e1c1"},
        {castle, "O-O+", SAN::SAN_OK, "e1g1"},
        {castle, "Kg1", SAN::SAN_OK, "e1g1"},
        {castle, "0-0", SAN::SAN_SYNTAX_ERROR, ""},
        {castle, "O-0", SAN::SAN_SYNTAX_ERROR, ""},
        {castle, "OO", SAN::SAN_SYNTAX_ERROR, ""},
        {castle, "O-O-O-O", SAN::SAN_SYNTAX_ERROR, ""},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O", SAN::SAN_OK, "e8g8"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O", SAN::SAN_OK, "e8c8"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", "O-O", SAN::SAN_NOT_POSSIBLE, ""},
        // "O-O" is no plain king step to g1.
        {"5k2/8/8/8/8/8/8/5K1R w - - 0 1", "O-O", SAN::SAN_NOT_POSSIBLE, ""},
        {"5k2/8/8/8/8/8/8/5K1R w - - 0 1", "Kg1", SAN::SAN_OK, "f1g1"},
        // Promotions.
        {promo, "e8=Q", SAN::SAN_OK, "e7e8q"},
        {promo, "e8=N+", SAN::SAN_OK, "e7e8n"},
        {promo, "e7e8=R", SAN::SAN_OK, "e7e8r"},
        {promo, "e8Q", SAN::SAN_SYNTAX_ERROR, ""},
        {promo, "e8=q", SAN::SAN_SYNTAX_ERROR, ""},
        {promo, "e8=K", SAN::SAN_SYNTAX_ERROR, ""},
        {promo, "e8==Q", SAN::SAN_SYNTAX_ERROR, ""},
        {promo, "=Q", SAN::SAN_SYNTAX_ERROR, ""},
        {promo, "e8", SAN::SAN_AMBIGUOUS, ""},
        // Ambiguity and disambiguation.
        {knights, "Nd2", SAN::SAN_AMBIGUOUS, ""},
        {knights, "Nbd2", SAN::SAN_OK, "b1d2"},
        {knights, "N1d2", SAN::SAN_OK, "b1d2"},
        {knights, "Nb1d2", SAN::SAN_OK, "b1d2"},
        {knights, "Nbxd2", SAN::SAN_OK, "b1d2"},
        {knights, "Nfd2", SAN::SAN_OK, "f3d2"},
        {knights, "N3d2", SAN::SAN_OK, "f3d2"},
        {knights, "N2d2", SAN::SAN_NOT_POSSIBLE, ""},
        {knights, "Nxbd2", SAN::SAN_SYNTAX_ERROR, ""},
        {knights, "Nbd2x", SAN::SAN_SYNTAX_ERROR, ""},
        {knights, "N1bd2", SAN::SAN_SYNTAX_ERROR, ""},
        // Pawn captures and the b-file.
        {pawnCaps, "bxc3", SAN::SAN_OK, "b2c3"},
        {pawnCaps, "dxc3", SAN::SAN_OK, "d2c3"},
        {pawnCaps, "Pbxc3", SAN::SAN_OK, "b2c3"},
        {pawnCaps, "xc3", SAN::SAN_SYNTAX_ERROR, ""},
        {pawnCaps, "Bxc3", SAN::SAN_NOT_POSSIBLE, ""},
        {pawnCaps, "c3", SAN::SAN_NOT_POSSIBLE, ""},
        // A pinned piece's move; the pinned twin does not make the other ambiguous.
        {pinned, "Nec3", SAN::SAN_NOT_POSSIBLE, ""},
        {pinned, "Ng3", SAN::SAN_NOT_POSSIBLE, ""},
        {pinned, "Nc3", SAN::SAN_OK, "b1c3"},
    };
    for (const Case& c : cases) {
        setUp(c.fen);
        Snapshot before = snap();
        // Here the start value is SAN_OK, so a reader that refuses a text without setting the
        // error fails the row.
        SAN err = SAN::SAN_OK;
        Move m = Notation::san_to_move(c.san, err, &board());
        EXPECT_EQ(err, c.error) << c.fen << " '" << c.san << "'";
        if (c.error == SAN::SAN_OK) {
            // The null check after this line is needed too: if the uci text of a row were not in
            // the list, listed() would return a null move as well.
            EXPECT_EQ(m, listed(c.uci)) << c.fen << " " << c.san;
            EXPECT_FALSE(m.isNull());
        }
        EXPECT_TRUE(snap() == before) << c.san;
    }
}

TEST(SanTest, WritingEdgeCases) {
    struct Case {
        const char* fen;
        const char* uci;
        const char* san;
    };
    // Moves are taken from the generated list, which includes those of pinned pieces, so the rows
    // expecting "ILLEGAL" have a real word to convert.
    const Case cases[] = {
        {kStart, "0000", "null"},
        // Pinned knight, no other knight reaches c3: no legal move of its kind.
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", "ILLEGAL"},
        // Another knight reaches c3 legally, so the pinned one is caught after playing it.
        {"4k3/4r3/8/8/8/8/4N3/1N2K3 w - - 0 1", "e2c3", "ILLEGAL (CHECKED)"},
        {"4k3/4r3/8/8/8/8/4N3/1N2K3 w - - 0 1", "b1c3", "Nc3"},
        // A pinned pawn's capture skips the list and is caught after playing it.
        {"4k3/4r3/8/8/8/5b2/4P3/4K3 w - - 0 1", "e2f3", "ILLEGAL (CHECKED)"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "O-O"},
        {"r3k3/8/8/8/8/8/8/3K4 b q - 0 1", "e8c8", "O-O-O+"},
        {"4k3/8/8/8/8/8/R6R/4K3 w - - 0 1", "a2e2", "Rae2"},
        {"4k3/8/8/8/8/4R3/8/4R1K1 w - - 0 1", "e1e2", "R1e2"},
        {"8/8/k7/8/4Q2Q/8/8/K6Q w - - 0 1", "h4e1", "Qh4e1"},
        {"6k1/5ppp/8/8/8/8/8/R3K3 w Q - 0 1", "a1a8", "Ra8#"},
        {"6k1/5p1p/8/8/8/8/8/R3K3 w Q - 0 1", "a1a8", "Ra8+"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        {"4k3/8/8/8/8/8/2p5/1N1QK3 b - - 0 1", "c2b1n", "cxb1=N"},
        {"k7/6P1/1K6/8/8/8/8/8 w - - 0 1", "g7g8q", "g8=Q#"},
    };
    for (const Case& c : cases) {
        setUp(c.fen);
        // "0000" would pass the length check in listed() and give square 15 for both ends, which
        // matches no move. The flag keeps this intended null move away from the assertion that
        // catches mistyped rows.
        const bool null = std::string(c.uci) == "0000";
        Move m = null ? Move() : listed(c.uci);
        if (!null) {
            ASSERT_FALSE(m.isNull()) << c.fen << " " << c.uci;
        }
        Snapshot before = snap();
        EXPECT_EQ(Notation::move_to_san(m, &board()), c.san) << c.fen << " " << c.uci;
        EXPECT_TRUE(snap() == before) << c.uci;
    }
}

// Nothing a user or a file can type may crash the reader or change the board.
TEST(SanTest, HostileInput) {
    // Texts with zero bytes are built with an explicit length, because a plain literal would end
    // at the first zero.
    std::vector<std::string> texts = {
        std::string(100000, 'N'),
        std::string(5000, '!'),
        "O-O-O-O-O-O",
        std::string(3, '\0'),
        "\xff\xfe\x80",
        "e8=Q=Q",
        "Qh4e1e1",
        "K",
        "  e4",
        "e4  ",
        "a1=Q",
        "a0",
        "h8=",
        "O-O-O" + std::string(1000, '+'),
        std::string("N\0f3", 4),
    };
    // The fixed seed and the plain modulo give the same texts in each run, so a failure can be
    // repeated.
    std::mt19937 rng(12345);
    const std::string alphabet = "abcdefghPNBRQKO0-=x+#!?12345678 ";
    for (int i = 0; i < 3000; ++i) {
        std::string s;
        int len = rng() % 12;
        // Odd rounds use arbitrary bytes, even rounds only characters that occur in SAN or come
        // close to it, which get further into the reader. Lengths run from 0 to 11.
        for (int k = 0; k < len; ++k)
            s += (i & 1) ? char(rng() & 0xFF) : alphabet[rng() % alphabet.size()];
        texts.push_back(s);
    }
    for (const char* fen : {kStart, "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1"}) {
        setUp(fen);
        Snapshot before = snap();
        for (const std::string& t : texts) {
            SAN err = SAN::SAN_SYNTAX_ERROR;
            Move m = Notation::san_to_move(t, err, &board());
            if (err == SAN::SAN_OK) {
                // Whatever it accepted is a legal move of the position.
                bool inList = false;
                for (int k = 0; k < board().stacks[0].moveCount; ++k)
                    inList |= board().stacks[0].moves[k] == m;
                EXPECT_TRUE(inList && legalHere(m)) << t;
            }
        }
        // Compared once after all texts, so a failure here does not tell which text changed the
        // board.
        EXPECT_TRUE(snap() == before);
    }
}

}  // namespace
