/*
 * Prints a framed summary of the engine to the out stream, with both hash table sizes read from
 * the board at the time of the call. The version and the YES/NO lines are fixed text, not queried
 * settings.
 */
#include <iostream>
#include <string>

#include "board/board.h"
#include "board/hash.h"
#include "board/phash.h"
#include "controller/controller.h"
#include "core/teestream.h"

void Controller::CmdInfo::execute(std::string&) {
    const std::string dashes(58, '-');
    // Held in 64 bits so that the multiplication by 16 below has room: 1048576 entries print as
    // 16384 KByte.
    const int64_t tt = owner->board->hashTable->maxEntries;
    // The integer division rounds down: 1000 entries give 12000 / 1024 = 11 KByte.
    const int64_t ph = owner->board->pawnHashTable->maxEntries;
    // The build's own time and date, as the compiler saw them.
    out << std::endl
        << dashes << std::endl
        << "-                     z e l k" << std::endl
        << "-" << std::endl
        << "-" << std::endl
        << "- VERSION               : 0.19" << std::endl
        << "- COMPILED              : " << __TIME__ << ", " << __DATE__ << std::endl
        << "- USING HASHTABLE       : YES" << std::endl
        << "- HASHSIZE (KByte)      : " << tt * 16 / 1024 << std::endl
        << "- HASHSIZE - MAXENTRIES : " << tt << std::endl
        << "- USING PAWNHASH        : YES" << std::endl
        << "- PHASHSIZE (KByte)     : " << ph * 12 / 1024 << std::endl
        << "- PHASHSIZE - MAXENTRIES: " << ph << std::endl
        << "- MMX - OPTIMIZATIONS   : NO" << std::endl
        << "- MSB-LSB WITH ASM      : YES" << std::endl
        << dashes << std::endl
        << std::endl;
}
