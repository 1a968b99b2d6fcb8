#include "uci/uci.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "board/board.h"
#include "board/hash.h"
#include "controller/controller.h"
#include "core/options.h"

namespace {

UCIInterface& uci() { return UCIInterface::snglInstance; }
Board& board() { return Board::board; }

// Runs protocol lines; what the interface answered.
std::string talk(std::initializer_list<const char*> lines) {
    std::ostringstream answer;
    uci().protocol = &answer;
    for (const char* l : lines) uci().handleLine(l);
    uci().protocol = nullptr;
    return answer.str();
}

// Everything a position consists of, keys included.
struct Snapshot {
    ByteBoard squares;
    int side, castle, ep, halfmove;
    uint32_t z1, z2, zp1, zp2;
    bool operator==(const Snapshot& o) const {
        return std::memcmp(&squares, &o.squares, sizeof squares) == 0 && side == o.side &&
               castle == o.castle && ep == o.ep && halfmove == o.halfmove && z1 == o.z1 &&
               z2 == o.z2 && zp1 == o.zp1 && zp2 == o.zp2;
    }
};
Snapshot snapshot() {
    Snapshot s{};
    board().initByteBoardFromBitBoards(s.squares);
    s.side = board().sideToMove;
    s.castle = board().castleRights;
    s.ep = board().epSquare;
    s.halfmove = board().halfmoveClock;
    s.z1 = board().z1, s.z2 = board().z2, s.zp1 = board().zp1, s.zp2 = board().zp2;
    return s;
}

int pieceOn(int sq, int* color = nullptr) {
    int c = 0, p = 0;
    board().getPieceFromBBs(sq, c, p);
    if (color) *color = c;
    return p;
}

TEST(UCITest, HandshakeNamesOptionsAndEndsWithUciok) {
    std::string a = talk({"uci"});
    EXPECT_EQ(a.rfind("id name Zelk 0.19\nid author ", 0), 0u) << a;
    for (const char* opt :
         {"option name Hash type spin default ", "option name Ponder type check",
          "option name OwnBook type check", "option name BookFile type string",
          "option name MultiPV type spin default 1 min 1 max 64",
          "option name Clear Hash type button\n",
          "option name Move Overhead type spin default 20 min 0 max 5000\nuciok\n"})
        EXPECT_NE(a.find(opt), std::string::npos) << opt;
    EXPECT_EQ(talk({"isready"}), "readyok\n");
    // Unknown words before a command are skipped; unknown lines say nothing.
    EXPECT_EQ(talk({"joho isready", "xyzzy", "", "debug on", "register later"}), "readyok\n");
}

TEST(UCITest, PositionMovesCastleEnPassantPromote) {
    // Both castlings, an en-passant capture and an under-promotion with capture.
    EXPECT_EQ(talk({"position startpos moves e2e4 d7d5 e4e5 f7f5 e5f6 g8f6 g1f3 c8g4 f1e2 b8c6 "
                    "e1g1 d8d7 d2d4 e8c8"}),
              "");
    int c;
    EXPECT_EQ(pieceOn(G1, &c), KING);
    EXPECT_EQ(pieceOn(F1), ROOK);
    EXPECT_EQ(pieceOn(C8, &c), KING);
    EXPECT_EQ(c, BLACK);
    EXPECT_EQ(pieceOn(D8), ROOK);
    EXPECT_EQ(pieceOn(F5), NOPIECE);  // taken en passant (the pawn went on to be captured on f6)
    EXPECT_EQ(pieceOn(F6), KNIGHT);
    EXPECT_EQ(board().castleRights, 0);
    EXPECT_EQ(board().sideToMove, WHITE);

    EXPECT_EQ(talk({"position fen 1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7b8r e8d7"}), "");
    EXPECT_EQ(pieceOn(B8, &c), ROOK);
    EXPECT_EQ(c, WHITE);
    EXPECT_EQ(pieceOn(D7), KING);
    // A short FEN without the counters, and an en-passant square in it.
    EXPECT_EQ(talk({"position fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 moves e5d6"}), "");
    EXPECT_EQ(pieceOn(D6, &c), PAWN_P);
    EXPECT_EQ(pieceOn(D5), NOPIECE);
}

TEST(UCITest, RefusedPositionKeepsTheLastGoodOne) {
    talk({"position startpos moves e2e4 e7e5"});
    Snapshot good = snapshot();
    const char* bad[] = {
        "position startpos moves e2e4 e7e5 e1e3",   // illegal move late in the list
        "position startpos moves e2e4 e7e5 g1f3x",  // bad syntax
        "position startpos moves e2e4 e7e5 e7e8q",  // promotion letter on a non-move
        "position fen 8/8/8 w - - 0 1",
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1e3",
        "position fen \"zelk.ini\"",  // never a file name
        "position fen",
        "position",
        "position midgame",
        "position fen 4k3/8/8/8/8/8/8/4KK2 w - - 0 1",  // two white kings
    };
    for (const char* line : bad) {
        std::string a = talk({line});
        EXPECT_EQ(a.rfind("info string position", 0), 0u) << line << ": " << a;
        EXPECT_TRUE(snapshot() == good) << line;
    }
}

TEST(UCITest, GrowingAndChangedMoveListsGiveTheFreshPosition) {
    // The interface plays only the difference to the board's position; the
    // result must equal a set-up from scratch in every case.
    const char* lines[] = {
        "position startpos moves e2e4 e7e5 g1f3",
        "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5",  // grows
        "position startpos moves e2e4 e7e5 g1f3 g8f6",       // ponder miss: last move differs
        "position startpos moves e2e4",                      // shrinks
        "position startpos",
        "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4 e8d7",
        "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4 e8e7 e1d2",
    };
    for (const char* line : lines) {
        talk({"ucinewgame"});
        talk({line});
        Snapshot fresh = snapshot();
        for (const char* before : lines) {
            talk({before, line});
            EXPECT_TRUE(snapshot() == fresh) << before << " then " << line;
        }
    }
}

TEST(UCITest, Options) {
    Hash& h = *board().hashTable;
    talk({"position startpos moves e2e4"});
    Snapshot before = snapshot();
    EXPECT_EQ(talk({"setoption name Hash value 2"}), "");
    EXPECT_EQ(h.maxEntries * int64_t(sizeof(TTe)), int64_t(2) << 20);
    EXPECT_EQ(talk({"setoption name hash value 1"}), "");  // names are not case-sensitive
    EXPECT_EQ(h.maxEntries * int64_t(sizeof(TTe)), int64_t(1) << 20);
    // Below the minimum: refused, the table stays.
    EXPECT_EQ(talk({"setoption name Hash value 0"}).rfind("info string Hash: '0' is no whole", 0),
              0u);
    EXPECT_EQ(h.maxEntries * int64_t(sizeof(TTe)), int64_t(1) << 20);
    // The keys stay: the position is still valid in the new table.
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(board().z1, h.z1_value(before.squares.pieces, before.squares.colors));
    talk({"setoption name Hash value 16"});

    EXPECT_EQ(talk({"setoption name Clear Hash"}), "");
    EXPECT_EQ(talk({"setoption name Ponder value false"}), "");
    EXPECT_FALSE(GlobalGameOptions::getHandle()->ponder);
    EXPECT_EQ(talk({"setoption name Ponder value true"}), "");
    EXPECT_TRUE(GlobalGameOptions::getHandle()->ponder);
    EXPECT_EQ(talk({"setoption name BookFile value my book.bin"}), "");
    EXPECT_EQ(uci().bookFile, "my book.bin");
    EXPECT_EQ(talk({"setoption name OwnBook value false"}), "");
    EXPECT_FALSE(uci().ownBook);

    EXPECT_EQ(talk({"setoption name Nonsense value 3"}), "info string No such option: Nonsense\n");
    EXPECT_EQ(talk({"setoption name Ponder value maybe"}).rfind("info string Ponder", 0), 0u);
    EXPECT_EQ(talk({"setoption"}).rfind("info string No such option", 0), 0u);
}

}  // namespace

namespace {

// "go" budgets by the console's own rules: the same fields give the same budget.
TEST(UCITest, ClockBudgetsAreTheConsoleOnes) {
    Controller& ctl = Controller::controller;
    ctl.search->pollInput = false;
    struct Case {
        const char* position;
        const char* go;
        const char* console;  // the console's "level" for the same clock
    };
    const Case cases[] = {
        {"position startpos", "go wtime 60000 btime 1000 movestogo 40 nodes 1", "level 40 1 0"},
        {"position startpos moves e2e4", "go wtime 1000 btime 60000 movestogo 40 nodes 1",
         "level 40 1 0"},
        {"position startpos", "go wtime 300000 btime 300000 nodes 1", "level 0 5 0"},
        // Under 10 s only 70 % of the increment; at most half the clock.
        {"position startpos", "go wtime 8000 btime 300000 winc 12000 binc 0 nodes 1",
         "level 0 0:08 12"},
        // A fixed time per move is the console's "st".
        {"position startpos", "go movetime 2000 nodes 1", "st 2"},
    };
    for (const Case& c : cases) {
        talk({"ucinewgame", c.position, c.go});
        uci().reset();
        const int64_t viaUci = ctl.timeBudget();
        ASSERT_NO_THROW(ctl.command(c.console));
        EXPECT_EQ(viaUci, ctl.timeBudget()) << c.go;
        EXPECT_GT(viaUci, 0) << c.go;
    }
    // 40 moves in a minute at the start: (60 s - 6.2 s) / 40, 10 % more early on.
    talk({"ucinewgame", "position startpos", "go wtime 60000 btime 60000 movestogo 40 nodes 1"});
    EXPECT_EQ(ctl.timeBudget(), (60000 - 6200) / 40 * 110 / 100);
    ctl.search->pollInput = true;
    uci().reset();
}

// How deep a "go" may search: "depth", and "mate N" a little past the 2N - 1
// plies of a mate in N, so that it ends by itself where there is no mate.
TEST(UCITest, GoDepthAndMateLimits) {
    const struct {
        const char* go;
        int depth;
    } cases[] = {
        {"", 500},     {"depth 7", 7}, {"mate 2", 6}, {"mate 2 depth 3", 3}, {"depth 9 mate 1", 4},
        {"mate 0", 4}, {"mate -3", 4}, {"mate", 4},   {"mate 1000", 50}};
    for (const auto& c : cases)
        EXPECT_EQ(UCIInterface::parseGo(c.go, true).depthLimit(), c.depth) << c.go;
    // The clock of the side to move.
    const UCIInterface::GoParams p = UCIInterface::parseGo("wtime 100 btime 200 binc 7", false);
    EXPECT_EQ(p.myTime, 200);
    EXPECT_EQ(p.myInc, 7);
    EXPECT_TRUE(p.clockGiven);
}

// Every "go" ends in one legal bestmove, with a ponder move that is legal after it.
TEST(UCITest, BestMoveIsLegalAndOnce) {
    Controller::controller.search->pollInput = false;
    for (const char* pos : {"position startpos", "position startpos moves e2e4 e7e5 g1f3",
                            "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"}) {
        for (const char* go : {"go nodes 1", "go depth 1", "go depth 3", "go nodes 500"}) {
            std::string a = talk({pos, go});
            uci().reset();
            size_t at = a.find("bestmove ");
            ASSERT_NE(at, std::string::npos) << pos << " " << go;
            EXPECT_EQ(a.find("bestmove ", at + 1), std::string::npos) << "twice: " << a;
            std::string best = a.substr(at + 9, a.find_first_of(" \n", at + 9) - at - 9);
            bool legal = false;
            for (Move m : uci().legalMoves()) legal |= m.toString() == best;
            EXPECT_TRUE(legal) << pos << " " << go << ": " << best;
        }
    }
    Controller::controller.search->pollInput = true;
}

}  // namespace
