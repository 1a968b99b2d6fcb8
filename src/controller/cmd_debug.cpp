#include <iostream>

#include "board/board.h"
#include "controller/controller.h"
#include "core/teestream.h"
#include "eval/eval.h"
#include "eval/phash.h"
#include "search/hash.h"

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
    const Hash* tt = b->hashTable;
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
    const PHash* ph = b->pawnHashTable;
    out << "PAWN TT STATISTIC" << std::endl << std::endl;
    out << "NUMBER OF INSERTS: " << ph->inserts << std::endl;
    out << "FOUND            : " << ph->found << std::endl;
    out << "NOT FOUND        : " << ph->notFound << std::endl << std::endl;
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
        default:
            // m and i arrive with the search; anything else does nothing.
            break;
    }
}
