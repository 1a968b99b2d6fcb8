#include <iostream>
#include <string>

#include "board/board.h"
#include "board/hash.h"
#include "board/phash.h"
#include "controller/controller.h"
#include "core/teestream.h"
#include "eval/eval.h"
#include "notation/notation.h"
#include "search/search.h"

namespace {

void showEvaluation(Board* b) {
    // The full window: the debug view never takes the lazy exit.
    std::cout << "SCORE = " << Eval::evalObject.eval(b, -100000, 100000) << std::endl;
    b->dumpStats();
}

void showKillers(const Board* b) {
    for (int p = 0; p < MAX_PLY; ++p)
        std::cout << p << ") " << b->stacks[p].killer1.toString() << "  "
                  << b->stacks[p].killer2.toString() << std::endl;
}

void showHashInfo(const Board* b) {
    const Hash* tt = b->hashTable.get();
    out << "TT-STATISTIC" << std::endl << std::endl;
    out << "INSERT->FREE     : " << tt->insertFree << std::endl;
    out << "INSERT->DEPTH >= : " << tt->insertDepth << std::endl;
    out << "INSERT->AGE   >= : " << tt->insertAge << std::endl;
    out << "INSERT->UNSAFE   : " << tt->insertUnsafe << std::endl;
    out << "INSERT->FAILED   : " << tt->insertFailed << std::endl << std::endl;
    const int rehash = tt->maxRehash < 10 ? tt->maxRehash : 10;
    for (int i = 0; i < rehash; ++i)
        out << "FOUND [" << i << "] : " << tt->foundCount[i] << std::endl;
    out << std::endl;
    const PHash* ph = b->pawnHashTable.get();
    out << "PAWN TT STATISTIC" << std::endl << std::endl;
    out << "NUMBER OF INSERTS: " << ph->inserts << std::endl;
    out << "FOUND            : " << ph->found << std::endl;
    out << "NOT FOUND        : " << ph->notFound << std::endl << std::endl;
}

// White's check evasions with their fields and flags.
void showEvasions(Board* b) {
    if (b->sideToMove != WHITE || !b->kingAttacked(WHITE)) return;
    b->genKingEvasions(0);
    const std::string dashes(54, '-');
    std::cout << dashes << std::endl << "MOVES" << std::endl;
    static const struct {
        uint32_t flag;
        const char* label;
    } flags[] = {{Move::CAP, "CAP "},        {Move::CSTL, "CSTL "}, {Move::EP_CAP, "EP_CAP "},
                 {Move::DBL_STEP, "2SQUA "}, {Move::PAWN, "PAWN "}, {Move::PROM, "PROM "}};
    const MoveStack& st = b->stacks[0];
    for (int i = 0; i < st.moveCount; ++i) {
        const Move m = st.moves[i];
        std::cout << m.toString() << " PIECE: " << m.piece() << " CAP_PIECE: " << m.capPiece()
                  << " PROM_PIECE: " << m.promPiece() << ' ';
        for (const auto& f : flags)
            if (m.has(f.flag)) std::cout << f.label;
        std::cout << std::endl;
    }
    std::cout << dashes << std::endl;
    // The console plays from the ply-0 list: give it back all the moves.
    b->gen(0, true);
}

// The moves with their SAN, book count, ordering score, killer mark and exchange value.
void showMoves(Controller* c) {
    Board* b = c->board;
    b->gen(0, true);
    std::cout << "MOVES" << std::endl;
    MoveStack& st = b->stacks[0];
    // The book is asked even when the game does not use it.
    PolyglotEntry entries[MAX_MOVES];
    const int entryCount = c->bookEntries(entries);
    for (int i = 0; i < st.moveCount; ++i) {
        const Move m = st.moves[i];
        // move_to_san may regenerate lists of other plies, never this one.
        std::cout << m.toString() << "  " << Notation::move_to_san(m, b);
        const int count = c->bookWeightOf(m, entries, entryCount);
        if (count >= 0)
            std::cout << " [BOOK: " << count << "]";
        else
            std::cout << "       ";
        std::cout << " SCORE=" << st.scores[i];
        if (st.killer1.sameAs(m) || st.killer2.sameAs(m)) std::cout << " [KILLER]";
        if (m.has(Move::CAP)) std::cout << "  -> see_val = " << b->see(m);
        std::cout << std::endl;
    }
}

// One engine move at once, without touching the clocks.
void instantMove(Controller* c) {
    Board* b = c->board;
    b->ensureRecordRoom();
    Move m;
    if (c->useBook) m = c->randomBookMove(true);
    if (m.isNull() && c->hasLegalMove()) {
        int depth = 0;
        long solved = 0;
        c->search->go(3, depth, false, 500, nullptr, solved, false);
        m = c->search->pv[0][0].move;
    }
    // No legal move (or none found): nothing is played.
    if (m.isNull() || !b->makeSaveMove(m)) {
        b->gen(0, true);
        return;
    }
    b->gen(0, true);
    c->updateStatus();
}

}  // namespace

void Controller::CmdDebugCommand::execute(std::string& arg) {
    if (arg.empty()) return;
    Board* b = owner->board;
    switch (arg[0]) {
        case 'b':
            b->dumpBitBoards();
            break;
        case 'e':
            showEvaluation(b);
            break;
        case 'k':
            showKillers(b);
            break;
        case 'h':
            showHashInfo(b);
            break;
        case 'S':
            // A pass in check would let the king be taken; XBoard ignores this error.
            if (!b->switchSide()) throw BadCmdException("No side switch while in check", 2);
            break;
        case 'K':
            showEvasions(b);
            break;
        case 'm':
            showMoves(owner);
            break;
        case 'i':
            instantMove(owner);
            break;
        default:
            break;
    }
}
