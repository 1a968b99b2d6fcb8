// PGN database commands: open, next game, scan, step through a game, build a book.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "controller/controller.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "notation/book.h"
#include "notation/pgnparse.h"

namespace {

// pgnMoveIndex of a game just read: its stepping has not begun, so the board
// (at the game's final position) is first set to the start position.
constexpr int FRESH_GAME = -1;

PGN_Parser& parser() { return *Controller::pgnParser; }

std::string pgnPath(const std::string& name) {
    return GlobalGameOptions::getHandle()->pgnDirectory + name;
}

// Logging into "error.log"; a working folder where it cannot be written
// still lets the games be read.
void createWithLog() {
    if (parser().create("error.log")) return;
    out << "WARNING: couldn't write error.log, reading without it." << std::endl;
    parser().create(nullptr);
}

// Runs a parser call; its errors become console errors.
template <class F>
void parsing(F f) {
    try {
        f();
    } catch (const ParseErrorException& e) {
        throw BadCmdException(e.message, 6);
    }
}

// Opens the file and reads its first game; a file that opened counts as open
// even when that game fails, so that "PGNnext" can go on after it.
void openDatabase(Controller* ctl, const std::string& name) {
    ctl->pgnMoveIndex = FRESH_GAME;
    try {
        parser().findfirst(pgnPath(name).c_str());
        ctl->pgnFileOpen = true;
    } catch (const ParseErrorException& e) {
        if (parser().fileOpen()) ctl->pgnFileOpen = true;
        throw BadCmdException(e.message, 6);
    }
}

void requireOpen(Controller* ctl) {
    if (!ctl->pgnFileOpen) throw BadCmdException("No PGN-File open.", 6);
}

// The current game's start position: its FEN tag, else the initial position.
void setStartPosition(Board* board) {
    auto fen = parser().tagList.find("FEN");
    if (fen == parser().tagList.end()) {
        board->initialize();
        return;
    }
    std::string text = fen->second;
    if (!board->load_fen(text)) throw BadCmdException("Illegal FEN position in tag.", 6);
}

// The board as the last step left it: moves typed in between take it off the
// game, and the stored moves would no longer fit it.
struct Stepped {
    uint32_t z1 = 0, z2 = 0;
    int ply = -1;
} stepped;

void remember(const Board* b) { stepped = {b->z1, b->z2, b->gamePly}; }
bool onTrack(const Board* b) {
    return b->z1 == stepped.z1 && b->z2 == stepped.z2 && b->gamePly == stepped.ply;
}

// The game's position after its first n moves.
void replayTo(Board* board, int n) {
    setStartPosition(board);
    for (int i = 0; i < n; ++i) board->makemove(parser().moveList[i]);
}

void newGame(Controller* ctl) {
    ctl->status = Controller::WAIT_MV;
    setStartPosition(ctl->board);
    // The status test plays the listed moves: the list must be this position's.
    ctl->board->gen(0, true);
    ctl->updateStatus();
    ctl->pgnMoveIndex = 0;
    remember(ctl->board);
}

void stepForward(Controller* ctl) {
    Board* board = ctl->board;
    if (ctl->pgnMoveIndex == FRESH_GAME)
        newGame(ctl);
    else if (!onTrack(board))
        replayTo(board, ctl->pgnMoveIndex);
    const std::vector<Move>& moves = parser().moveList;
    if (ctl->pgnMoveIndex < static_cast<int>(moves.size()))
        board->makemove(moves[ctl->pgnMoveIndex++]);
    board->gen(0, true);
    ctl->updateStatus();
    remember(board);
}

void stepBack(Controller* ctl) {
    Board* board = ctl->board;
    if (ctl->pgnMoveIndex == FRESH_GAME) newGame(ctl);
    if (ctl->pgnMoveIndex <= 0) return;
    int target = ctl->pgnMoveIndex - 1;
    if (onTrack(board) && board->recordCount() > 0)
        board->takebackmove();
    else  // off the game, or a game longer than the board's record
        replayTo(board, target);
    ctl->pgnMoveIndex = target;
    board->gen(0, true);
    ctl->updateStatus();
    remember(board);
}

void listGame(Controller* ctl) {
    Board* board = ctl->board;
    setStartPosition(board);
    board->gen(0, true);
    ctl->status = Controller::WTM | Controller::WAIT_MV;
    for (const Move& m : parser().moveList) {
        out << board->gamePly << ", " << board->halfmoveClock << ": " << m.toString() << "  ";
        ctl->updateStatus();
        ctl->dumpGameStatus();
        out << std::endl;
        board->makemove(m);
        board->gen(0, true);
    }
    out << std::endl;
    // The status word describes the final position, not the one before the last move.
    ctl->updateStatus();
    ctl->pgnMoveIndex = static_cast<int>(parser().moveList.size());
    remember(board);
}

}  // namespace

void Controller::CmdOpenPGNDatabase::execute(std::string& arg) {
    createWithLog();
    openDatabase(owner, arg);
}

void Controller::CmdNextGameFromPGNDB::execute(std::string&) {
    requireOpen(owner);
    owner->pgnMoveIndex = FRESH_GAME;
    parsing([] { parser().findnext(); });
}

void Controller::CmdScanPGNDatabase::execute(std::string& arg) {
    createWithLog();
    openDatabase(owner, arg);
    int games = 1;
    parsing([&] {
        while (!parser().end_of_pgn_db()) {
            parser().findnext();
            ++games;
        }
    });
    out << std::string(38, '=') << std::endl;
    out << "TOTAL GAMES READ: " << games << std::endl;
}

void Controller::CmdPGNMove::execute(std::string& arg) {
    requireOpen(owner);
    if (arg.empty()) return;
    switch (arg[0]) {
        case 'n':
            newGame(owner);
            break;
        case '+':
            stepForward(owner);
            break;
        case '-':
            stepBack(owner);
            break;
        case '#':
            listGame(owner);
            break;
    }
}

namespace {

// Whether a position reached in a game of this result goes into the book: the
// winner's moves, every move of a draw, nothing of an unfinished game.
bool collected(int resultCode, ColorEnum toMove) {
    switch (resultCode) {
        case 0:
            return toMove == BLACK;
        case 1:
            return toMove == WHITE;
        case 2:
            return true;
    }
    return false;
}

// While it lives, what the engine writes to the console (the log stream and
// standard output) is kept in order and written out at its end, or whenever
// a megabyte has gathered: thousands of status lines cost one write each.
class BufferedConsole {
  public:
    BufferedConsole() : savedOut(out.rdbuf(&teeSide)), savedCout(std::cout.rdbuf(&coutSide)) {}
    ~BufferedConsole() {
        out.rdbuf(savedOut);
        std::cout.rdbuf(savedCout);
        replay();
        out.flush();
        std::cout.flush();
    }
    BufferedConsole(const BufferedConsole&) = delete;
    BufferedConsole& operator=(const BufferedConsole&) = delete;

  private:
    static constexpr size_t LIMIT = size_t(1) << 20;
    // Text for both the console and the log (tee), or for standard output alone.
    std::vector<std::pair<bool, std::string>> pieces;
    size_t size = 0;

    void append(bool tee, const char* s, std::streamsize n) {
        if (pieces.empty() || pieces.back().first != tee) pieces.emplace_back(tee, std::string());
        pieces.back().second.append(s, size_t(n));
        size += size_t(n);
        if (size >= LIMIT) {
            std::streambuf* t = out.rdbuf(savedOut);
            std::streambuf* c = std::cout.rdbuf(savedCout);
            replay();
            out.rdbuf(t);
            std::cout.rdbuf(c);
        }
    }
    void replay() {
        for (const auto& [tee, text] : pieces) {
            std::ostream& os = tee ? static_cast<std::ostream&>(out) : std::cout;
            os.write(text.data(), std::streamsize(text.size()));
        }
        pieces.clear();
        size = 0;
    }
    class Side : public std::streambuf {
      public:
        Side(BufferedConsole* o, bool t) : owner(o), tee(t) {}

      protected:
        int overflow(int c) override {
            if (c == traits_type::eof()) return 0;
            const char ch = static_cast<char>(c);
            owner->append(tee, &ch, 1);
            return c;
        }
        std::streamsize xsputn(const char* s, std::streamsize n) override {
            owner->append(tee, s, n);
            return n;
        }

      private:
        BufferedConsole* owner;
        bool tee;
    };
    Side teeSide{this, true}, coutSide{this, false};
    std::streambuf* savedOut;
    std::streambuf* savedCout;
};

void printGameLine(int games) {
    const auto& tags = parser().tagList;
    out << "GAME : " << games << "   ";
    auto white = tags.find("White"), black = tags.find("Black"), result = tags.find("Result");
    if (white != tags.end()) out << white->second;
    if (black != tags.end()) out << ' ' << black->second;
    if (result != tags.end()) out << ' ' << result->second;
    out << std::endl;
}

}  // namespace

void Controller::CmdCreateBook::execute(std::string& arg) {
    const std::string text = StringTools::trim(arg);
    const size_t cut = text.find_first_of(" \t");
    if (cut == std::string::npos) throw BadCmdException("Not enough parameters.", 2);
    const std::string pgnName = text.substr(0, cut);
    const std::string rest = StringTools::trim(text.substr(cut));
    const size_t cut2 = rest.find_first_of(" \t");
    if (cut2 == std::string::npos) throw BadCmdException("Not enough parameters.", 2);
    const std::string bookPath =
        GlobalGameOptions::getHandle()->bookDirectory + rest.substr(0, cut2);
    const int depth = StringTools::toInt(rest.substr(cut2));
    if (depth <= 0) throw BadCmdException("depth not in range.", 2);

    Board* pos = owner->board;
    BufferedConsole console;
    parser().create(nullptr);
    openDatabase(owner, pgnName);
    int games = 0, positions = 0;
    std::vector<BookRecord> records;
    parsing([&] {
        for (;;) {
            ++games;
            setStartPosition(pos);
            printGameLine(games);
            pos->gen(0, true);
            const std::vector<Move>& moves = parser().moveList;
            const size_t plies = std::min(moves.size(), static_cast<size_t>(depth));
            for (size_t i = 0; i < plies; ++i) {
                out << ' ' << moves[i].toString();
                const ColorEnum mover = pos->sideToMove;
                pos->makemove(moves[i]);
                if (pos->kingAttacked(mover)) {
                    // Only a start position other than the parser's can lead here.
                    pos->takebackmove();
                    out << std::endl << "FEHLER in controller" << std::endl;
                    throw BadCmdException("No book written.", 6);
                }
                if (collected(parser().resultCode, pos->sideToMove)) {
                    records.push_back(BookRecord::of(pos->z1, pos->z2, pos->sideToMove == BLACK));
                    ++positions;
                    out << "[+]";
                }
            }
            out << std::endl;
            if (parser().end_of_pgn_db()) break;
            parser().findnext();
        }
    });
    owner->pgnFileOpen = true;
    owner->pgnMoveIndex = FRESH_GAME;
    if (!Book::createBook(bookPath, records)) {
        out << "ERROR: Could not create bookfile." << std::endl;
        return;
    }
    out << "Creating opening book " << bookPath << " succesful." << std::endl;
    out << "NUMBER OF GAMES       : " << games << std::endl;
    out << "NUMBER OF POSITIONS   : " << positions << std::endl;
    out << std::endl;
}
