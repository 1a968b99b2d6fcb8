#include <string>

#include "board/board.h"
#include "controller/controller.h"
#include "core/teestream.h"
#include "notation/chars.h"
#include "notation/notation.h"

namespace {

using Chars::isFile;
using Chars::isRank;

// Plays a move of the ply-0 list unless it leaves the mover's king attacked.
void playChecked(Controller* ctl, Move m) {
    Board* board = ctl->board;
    board->ensureRecordRoom();
    board->makemove(m);
    if (board->kingAttacked(opponent(board->sideToMove))) {
        board->takebackmove();
        throw BadCmdException("Illegal move -- would be check!", 5);
    }
    board->gen(0, true);
    ctl->updateStatus();
}

}  // namespace

void Controller::CmdMove::execute(std::string& arg) {
    if (arg.size() < 4 || !isFile(arg[0]) || !isRank(arg[1]) || !isFile(arg[2]) || !isRank(arg[3]))
        throw BadCmdException("Illegal syntax", 2);
    int from = Chars::squareOf(arg[0], arg[1]);
    int to = Chars::squareOf(arg[2], arg[3]);
    // A promotion typed without a letter (or with an unknown one) becomes a queen, as a
    // player means it; a plain move ignores the piece.
    int prom = QUEEN;
    if (arg.size() == 5) {
        switch (arg[4]) {
            case 'n':
            case 'N':
                prom = KNIGHT;
                break;
            case 'b':
            case 'B':
                prom = BISHOP;
                break;
            case 'r':
            case 'R':
                prom = ROOK;
                break;
        }
    }
    Move m = owner->board->stacks[0].findMove(static_cast<unsigned char>(from),
                                              static_cast<unsigned char>(to),
                                              static_cast<unsigned char>(prom));
    if (m.isNull()) throw BadCmdException("Illegal move.", 5);
    playChecked(owner, m);
}

void Controller::CmdSanMove::execute(std::string& arg) {
    Notation::SAN_ParseError error;
    Move m = Notation::san_to_move(arg, error, owner->board);
    if (error != Notation::SAN_OK) throw BadCmdException("Illegal syntax", 2);
    playChecked(owner, m);
}

void Controller::CmdTakeback::execute(std::string&) {
    // Only plies played since the last set-up can be taken back.
    if (owner->board->recordCount() <= 0) return;
    owner->board->takebackmove();
    owner->board->gen(0, true);
    // Stepping back out of a finished game (mate, draw, resignation) makes it
    // live again; the status is that of the position now on the board.
    owner->status &= ~(GAMOV | REM | WWON | RESIGN);
    owner->updateStatus();
}

void Controller::CmdLoadFEN::execute(std::string& arg) {
    Board* b = owner->board;
    bool loaded;
    if (!arg.empty() && arg[0] == '"') {
        // The name runs to the end of the line; a closing quote there is dropped.
        std::string name = arg.substr(1);
        if (!name.empty() && name.back() == '"') name.pop_back();
        loaded = b->load_fen_from_file(name);
    } else {
        std::string fen = arg;
        loaded = b->load_fen(fen);
    }
    if (!loaded) {
        out << "Error! FEN String not recognized." << std::endl;
        return;
    }
    b->gen(0, true);
    owner->status = WAIT_MV;
    owner->updateStatus();
    owner->clock = owner->baseTime;
    owner->movesLeft = owner->movesPerControl;
    owner->resignCount = 0;
}
