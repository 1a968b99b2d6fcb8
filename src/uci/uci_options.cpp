/*
 * Lists the engine's settings as protocol "option" lines and applies the changes a GUI sends back.
 * A line is split into name and value, the lower-cased name picks a branch, and the value is
 * checked before anything is stored. Results land in the shared GlobalGameOptions, in the board's
 * hash tables, in Features or in the interface's own fields. The two book options depend on each
 * other: a file name is only stored while OwnBook is off and gets opened once it is on. The
 * message string carries refusals, and for Hash also notes on a size that was accepted but
 * changed.
 */
#include <algorithm>
#include <cctype>

#include "board/board.h"
#include "board/hash.h"
#include "board/phash.h"
#include "board/zelkmath.h"
#include "controller/controller.h"
#include "core/options.h"
#include "core/tools.h"
#include "search/search.h"
#include "uci/uci.h"

namespace {

constexpr int64_t MB = 1024 * 1024;
constexpr int MIN_HASH_MB = 1;

// A quarter of the machine's memory (tableMemoryLimit is half of it), as the
// power of two the table takes anyway: a size offered must also be built, and
// leave room for the pawn hash and the rest of the machine.
int maxHashMB() {
    const int64_t limit = ZelkMath::tableMemoryLimit() / 2 / MB;
    // Doubling stops at the last power of two within the limit: a limit of 3000 gives 2048. A
    // limit below 2 still yields 1, and 65536 is the ceiling however much memory there is.
    int64_t mb = MIN_HASH_MB;
    while (mb * 2 <= limit && mb < 65536) mb *= 2;
    return static_cast<int>(mb);
}

// The megabytes of a Hash value: digits only, at least MIN_HASH_MB; -1 otherwise.
// Long values saturate far above any maximum (capped later).
int64_t hashValueMB(const std::string& text) {
    if (text.empty()) return -1;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        // Once v passes INT64_MAX / 100 it is pinned to INT64_MAX / 10, which is itself above that
        // threshold, so further digits can't overflow it. The loop still runs on, so a letter
        // after many digits is refused.
        v = v > INT64_MAX / 100 ? INT64_MAX / 10 : v * 10 + (c - '0');
    }
    return v >= MIN_HASH_MB ? v : -1;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Splits "name <id> [value <x>]"; both parts may hold blanks.
void splitNameValue(const std::string& arg, std::string& name, std::string& value) {
    std::string rest = StringTools::trim(arg), word, tail;
    StringTools::splitToOpArg(rest, word, tail);
    name.clear();
    value.clear();
    if (word != "name") return;
    // The padding blanks let " value " match at the very end too: "name BookFile value" gives the
    // name "BookFile" and an empty value. Without them the word would become part of the name.
    rest = " " + tail + " ";
    size_t v = rest.find(" value ");
    if (v == std::string::npos) {
        name = StringTools::trim(rest);
        return;
    }
    name = StringTools::trim(rest.substr(0, v));
    // 7 is the length of " value ". The split is at its first occurrence, so a later "value" stays
    // inside the value.
    value = StringTools::trim(rest.substr(v + 7));
}

}  // namespace

void UCIInterface::printOptions() const {
    GlobalGameOptions* opts = GlobalGameOptions::getHandle();
    // hashMB is 0 until a Hash option has been accepted; until then the configured size is shown,
    // as at least 1 MB.
    int mb = hashMB ? hashMB : static_cast<int>(std::max<int64_t>(opts->hashSize / MB, 1));
    send("option name Hash type spin default " + std::to_string(mb) + " min " +
         std::to_string(MIN_HASH_MB) + " max " + std::to_string(maxHashMB()));
    send(std::string("option name Ponder type check default ") + (opts->ponder ? "true" : "false"));
    send(std::string("option name OwnBook type check default ") + (ownBook ? "true" : "false"));
    send("option name BookFile type string default " + bookFile);
    send(std::string("option name Classic type check default ") +
         (Features::classic() ? "true" : "false"));
    send("option name MultiPV type spin default 1 min 1 max " +
         std::to_string(Search::MAX_MULTIPV));
    send("option name Clear Hash type button");
    send("option name Move Overhead type spin default " + std::to_string(opts->moveOverhead) +
         " min 0 max " + std::to_string(GlobalGameOptions::maxMoveOverhead));
}

bool UCIInterface::setOption(const std::string& arg, std::string& error) {
    std::string name, value;
    splitNameValue(arg, name, value);
    // Only the copies are lower-cased, so "TRUE" passes as a flag while a book's file name keeps
    // its case.
    std::string key = lower(name), flag = lower(value);
    GlobalGameOptions* opts = GlobalGameOptions::getHandle();
    Board* board = Controller::controller.board;
    if (key == "hash") {
        const int64_t asked = hashValueMB(value);
        if (asked < 0) {
            const int64_t kept = board->hashTable->maxEntries * int64_t(sizeof(TTe)) / MB;
            error = "Hash: " +
                    (value.empty() ? std::string("an empty value") : "'" + quote(value) + "'") +
                    " is no whole number of MB from " + std::to_string(MIN_HASH_MB) + " to " +
                    std::to_string(maxHashMB()) + ", the table stays " + std::to_string(kept) +
                    " MB";
            return false;
        }
        // The cap comes before the cast, since a saturated value would not fit an int.
        const int mb = static_cast<int>(std::min<int64_t>(asked, maxHashMB()));
        hashMB = mb;
        opts->hashSize = int64_t(mb) * MB;
        board->hashTable->resize(static_cast<long>(opts->hashSize));
        // Measured from the table itself, as resize may build less than was asked: if 100 leads to
        // a table of 64 MB, the message says so and the result is still true.
        const int64_t built = board->hashTable->maxEntries * int64_t(sizeof(TTe)) / MB;
        if (asked > mb)
            error = "Hash: " + value + " MB is above the maximum, capped to " + std::to_string(mb) +
                    " MB";
        else if (built != mb)
            error = "Hash: a table of " + std::to_string(built) + " MB (a power of two up to " +
                    std::to_string(mb) + " MB)";
        return true;
    }
    if (key == "multipv") {
        const int n = StringTools::toInt(value);
        if (value.empty() || n < 1 || n > Search::MAX_MULTIPV) {
            error = "MultiPV: expected 1 to " + std::to_string(Search::MAX_MULTIPV);
            return false;
        }
        multiPv = n;
        return true;
    }
    if (key == "clear hash") {
        board->hashTable->clear();
        board->pawnHashTable->clear();
        return true;
    }
    if (key == "ponder") {
        if (flag != "true" && flag != "false") {
            error = "Ponder: expected true or false";
            return false;
        }
        opts->ponder = flag == "true";
        return true;
    }
    if (key == "classic") {
        if (flag != "true" && flag != "false") {
            error = "Classic: expected true or false";
            return false;
        }
        Features::setClassic(flag == "true");
        return true;
    }
    if (key == "bookfile") {
        if (value.empty()) {
            error = "BookFile: no file name";
            return false;
        }
        bookFile = value;
        // With OwnBook on, the new file is opened at once, and a failure there also switches
        // OwnBook off.
        return !ownBook || openBook(error);
    }
    if (key == "ownbook") {
        if (flag != "true" && flag != "false") {
            error = "OwnBook: expected true or false";
            return false;
        }
        ownBook = flag == "true";
        if (!ownBook) {
            quietCommand("loadbook off");
            return true;
        }
        return openBook(error);
    }
    if (key == "move overhead") {
        int64_t ms;
        if (!GlobalGameOptions::parseMilliseconds(value, ms)) {
            error = "Move Overhead: expected whole milliseconds from 0 to " +
                    std::to_string(GlobalGameOptions::maxMoveOverhead);
            return false;
        }
        opts->moveOverhead = ms;
        return true;
    }
    error = "No such option: " + quote(name);
    return false;
}

bool UCIInterface::openBook(std::string& error) {
    Controller& ctl = Controller::controller;
    // An accepted command is not enough: useBook must be set as well, because playBookMove depends
    // on it.
    if (quietCommand("loadbook " + bookFile) && ctl.useBook) return true;
    const std::string path = GlobalGameOptions::getHandle()->bookDirectory + bookFile;
    error = ctl.book.refused() ? "OwnBook: " + path + " is neither a Zelk book nor a Polyglot book"
                               : "OwnBook: could not open the book " + path;
    // bookFile is kept, so a later "OwnBook true" tries the same name again.
    ownBook = false;
    return false;
}
