// PGN database commands: open, next game, scan, step through a game.
#include <string>

#include "board/board.h"
#include "controller/controller.h"
#include "core/options.h"
#include "core/teestream.h"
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

void newGame(Controller* ctl) {
    ctl->status = Controller::WAIT_MV;
    setStartPosition(ctl->board);
    ctl->updateStatus();
    ctl->board->gen(0, true);
    ctl->pgnMoveIndex = 0;
}

void stepForward(Controller* ctl) {
    if (ctl->pgnMoveIndex == FRESH_GAME) newGame(ctl);
    const std::vector<Move>& moves = parser().moveList;
    if (ctl->pgnMoveIndex < static_cast<int>(moves.size()))
        ctl->board->makemove(moves[ctl->pgnMoveIndex++]);
    ctl->board->gen(0, true);
    ctl->updateStatus();
}

void stepBack(Controller* ctl) {
    if (ctl->pgnMoveIndex == FRESH_GAME) newGame(ctl);
    if (ctl->pgnMoveIndex <= 0) return;
    Board* board = ctl->board;
    int target = ctl->pgnMoveIndex - 1;
    if (board->recordCount() > 0) {
        board->takebackmove();
    } else {
        // A game longer than the board's record: replay from the start.
        setStartPosition(board);
        for (int i = 0; i < target; ++i) board->makemove(parser().moveList[i]);
    }
    ctl->pgnMoveIndex = target;
    board->gen(0, true);
    ctl->updateStatus();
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
