// The commands of protocol version 2 beyond the first set: ping, memory, sd,
// "?", nps, egtpath, option and the analysis status ".", and the lines the
// engine reads itself while it searches.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iostream>
#include <string>

#include "board/board.h"
#include "board/hash.h"
#include "board/zelkmath.h"
#include "controller/controller.h"
#include "core/console_redirect.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "core/version.h"
#include "search/search.h"
#include "xboard/xboard.h"

using XB = XBoardInterface;

namespace {

// The 64-bit type makes every product with it 64-bit: 65536 MB is 2^36 bytes, which an int could
// not hold.
constexpr int64_t MB = 1024 * 1024;
// Deepest "sd" taken: the search never goes deeper than this anyway.
constexpr int MAX_SD = 500;

// Without a blank the search gives npos and the whole trimmed line is the word; an empty line
// gives an empty word.
std::string firstWord(const std::string& line) {
    const std::string t = StringTools::trim(line);
    return t.substr(0, t.find_first_of(" \t"));
}

// A whole decimal number within [lo, hi], else false.
bool readNumber(const std::string& text, int lo, int hi, int& value) {
    const std::string t = StringTools::trim(text);
    // Nine digits are at most 999999999, which fits an int, so stoi below cannot throw. Leading
    // zeros count towards the nine, and a sign fails the digit test.
    if (t.empty() || t.size() > 9) return false;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = std::stoi(t);
    // An out-of-range number has already been stored in value by now, so callers may use it only
    // when the result is true.
    return value >= lo && value <= hi;
}

// A check option's value: 0 or 1.
bool readFlag(const std::string& text, bool& flag) {
    int v = 0;
    if (!readNumber(text, 0, 1, v)) return false;
    flag = v == 1;
    return true;
}

// Rounds down to whole megabytes, but never below 1, the minimum that the Hash option announces.
int hashMB() { return int(std::max<int64_t>(1, GlobalGameOptions::getHandle()->hashSize / MB)); }

}  // namespace

int XB::maxHashMB() {
    // Clamped while still 64-bit, so the narrowing to int cannot overflow.
    return int(std::clamp<int64_t>(ZelkMath::tableMemoryLimit() / MB, 1, 65536));
}

// The values announced are those in force at the time of the call, not fixed defaults.
void XB::sendFeatures() const {
    const GlobalGameOptions* opts = GlobalGameOptions::getHandle();
    out << "feature ping=1 memory=1 nps=0 myname=\"Zelk " << ZELK_VERSION << "\"" << std::endl;
    out << "feature option=\"Hash -spin " << hashMB() << " 1 " << maxHashMB() << "\"" << std::endl;
    out << "feature option=\"Ponder -check " << (opts->ponder ? 1 : 0) << "\"" << std::endl;
    out << "feature option=\"Classic -check " << (Features::classic() ? 1 : 0) << "\"" << std::endl;
    out << "feature option=\"OwnBook -check " << (ownBook ? 1 : 0) << "\"" << std::endl;
    out << "feature option=\"BookFile -file " << bookFile << "\"" << std::endl;
    // done=1 ends the feature list for the front end, so it has to stay in the last line sent.
    out << "feature playother=1 sigint=0 time=1 setboard=1 analyze=1 done=1" << std::endl;
}

void XB::send(const std::string& line) const {
    // think() sets searchKind before its search line runs and clears it afterwards, so zero means
    // that no redirect of a search is in place.
    if (searchKind == 0) {
        out << line << std::endl;
        return;
    }
    // A search keeps standard output only for its thinking lines.
    std::cout << line << std::endl;
    // The write above goes past out, so the log needs its own copy.
    if (out.toFile()) out.logFile << line << std::endl;
}

void XB::sendStat() const {
    const Search* s = Controller::controller.search;
    // Milliseconds to whole centiseconds: 2345 ms gives 234.
    const int64_t cs = (monotonic_ms() - s->startTime) / 10;
    std::string line = "stat01: " + std::to_string(cs) + " " + std::to_string(s->nodes) + " " +
                       std::to_string(s->iterDepth) + " " +
                       std::to_string(std::max(0, s->rootMoveTotal - s->rootMoveNumber)) + " " +
                       std::to_string(s->rootMoveTotal);
    if (!s->rootMove.isNull()) line += " " + s->rootMove.toString();
    send(line);
}

void XB::resizeHash(int mb) {
    GlobalGameOptions* opts = GlobalGameOptions::getHandle();
    // XB_memory can ask for far more than the limit, so the cap is needed here even though
    // setOption checks its own range.
    mb = std::clamp(mb, 1, maxHashMB());
    if (int64_t(mb) * MB == opts->hashSize) return;  // sent before every game: keep the table
    opts->hashSize = int64_t(mb) * MB;
    // Stays in force until the function returns, which keeps what the resize prints away from the
    // front end.
    ConsoleRedirect mute(ConsoleRedirect::logOnly(), ConsoleRedirect::nowhere());
    Board::board.hashTable->resize(long(opts->hashSize));
}

namespace {
// Why the book did not open: a file of neither format, or no file.
const char* bookError() {
    return Controller::controller.book.refused() ? "neither a Zelk nor a Polyglot book"
                                                 : "cannot open the book";
}
}  // namespace

bool XB::setOption(const std::string& arg, std::string& error) {
    // Only the first "=" splits, so a file name may contain one. With no "=" the whole argument is
    // the name and the value is empty.
    const size_t eq = arg.find('=');
    const std::string name = StringTools::trim(arg.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : StringTools::trim(arg.substr(eq + 1));
    bool flag = false;
    if (name == "Hash") {
        int mb = 0;
        // A size out of range is refused here, whereas the memory command has it capped.
        if (!readNumber(value, 1, maxHashMB(), mb)) {
            error = "bad value";
            return false;
        }
        resizeHash(mb);
        return true;
    }
    if (name == "Classic") {
        if (!readFlag(value, flag)) {
            error = "bad value";
            return false;
        }
        Features::setClassic(flag);
        return true;
    }
    if (name == "Ponder" || name == "OwnBook") {
        if (!readFlag(value, flag)) {
            error = "bad value";
            return false;
        }
        if (name == "Ponder") {
            GlobalGameOptions::getHandle()->ponder = flag;
            return true;
        }
        ownBook = flag;
        if (!flag) return console("loadbook off");
        // console() only tells that the line was not refused; useBook tells whether a book is
        // really in use.
        if (console("loadbook " + bookFile) && Controller::controller.useBook) return true;
        ownBook = false;
        error = bookError();
        return false;
    }
    if (name == "BookFile") {
        if (value.empty()) {
            error = "no file name";
            return false;
        }
        // The name is kept even if loading fails below, so a later OwnBook=1 tries this file. With
        // OwnBook off nothing is loaded yet.
        bookFile = value;
        if (!ownBook) return true;
        if (console("loadbook " + bookFile) && Controller::controller.useBook) return true;
        ownBook = false;
        error = bookError();
        return false;
    }
    error = "unknown option";
    return false;
}

// Returning true ends the search; false lets it go on. Queued lines are run by the loop
// afterwards, in order of arrival.
bool XB::lineDuringSearch(const std::string& line) {
    const std::string word = firstWord(line);
    // A ping waits for the move being thought about, which it does not hurry;
    // pondering and analysis answer it and go on.
    if (word == "ping" && searchKind == 's') {
        // The pong therefore follows the move, and the waiting line also keeps engineMove() from
        // starting to ponder.
        queued.push_back(line);
        return false;
    }
    if (word != "." && word != "ping") {
        queued.push_back(line);
        return true;
    }
    // Only lines answered here are logged here; queued ones are logged when processLine() takes
    // them.
    if (out.toFile()) out.logFile << "[XB]-->" << line << std::endl;
    std::string arg;
    // The trim matters because parseCmd() would take a leading blank as the end of an empty word.
    if (XBoardCommand* cmd = parseCmd(StringTools::trim(line), arg)) cmd->execute(arg.c_str());
    return false;
}

// Only sets a flag: run() still works off the queued lines before it returns.
void XB::inputEnded() { inputGone = true; }

void XB::XB_ping::execute(const char* arg) { owner->send("pong " + StringTools::trim(arg)); }

void XB::XB_memory::execute(const char* arg) {
    // The pawn table keeps its size: the rest goes to the transposition table.
    int mb = 0;
    if (!readNumber(arg, 1, 1 << 24, mb)) {
        out << "Error (bad value): memory " << arg << std::endl;
        return;
    }
    const int64_t pawnMB = GlobalGameOptions::getHandle()->pawnHashSize / MB;
    // With an 8 MB pawn table, "memory 64" leaves 56; "memory 4" would leave -4 and so gives 1.
    owner->resizeHash(int(std::max<int64_t>(1, mb - pawnMB)));
}

void XB::XB_sd::execute(const char* arg) {
    int depth = 0;
    if (!readNumber(arg, 1, MAX_SD, depth)) {
        out << "Error (bad value): sd " << arg << std::endl;
        return;
    }
    // The cap outlasts the current search; reset() puts it back to 500.
    Controller::controller.search->depthCap = depth;
}

// A search in progress has already ended at this line's arrival.
void XB::XB_movenow::execute(const char*) {}

void XB::XB_nps::execute(const char* arg) {
    out << "Error (not supported): nps " << StringTools::trim(arg) << std::endl;
}

// Being in the command table is enough to keep processLine() from answering "unknown command".
void XB::XB_egtpath::execute(const char*) {}

void XB::XB_option::execute(const char* arg) {
    std::string error;
    if (!owner->setOption(arg, error))
        out << "Error (" << error << "): option " << StringTools::trim(arg) << std::endl;
}

void XB::XB_stat::execute(const char*) {
    // In any other state "." gets no reply, even while the engine thinks about its move or
    // ponders.
    if (owner->state == STATE_ANALYZE) owner->sendStat();
}
