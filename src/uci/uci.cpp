/*
 * Drives the UCI protocol: each line is split into a command word and its argument, and the
 * matching command object acts on the interface that owns it. Lines come from the queue first and
 * then from the input. While a search runs they arrive through lineDuringSearch instead, which
 * acts on the urgent ones and queues the others for the loop. The constructor fills the command
 * table before any lookup, and run sets the protocol stream before the loop starts. The quitting
 * flag ends the loop.
 */
#include "uci/uci.h"

#include <iostream>

#include "controller/controller.h"
#include "core/console_redirect.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"

UCIInterface::UCIInterface() {
    builtCmdTable();
    bookFile = GlobalGameOptions::getHandle()->standardBookName;
    ownBook = Controller::controller.useBook;
}

UCIInterface::~UCIInterface() = default;

void UCIInterface::builtCmdTable() {
    // The map holds the same pointer that went into owned, so its entries must not outlive those
    // in owned.
    auto add = [this](UCICommand* c) {
        owned.emplace_back(c);
        commands[c->name] = c;
    };
    add(new UCI_uci(this, "uci"));
    add(new UCI_isready(this, "isready"));
    add(new UCI_setoption(this, "setoption"));
    add(new UCI_ucinewgame(this, "ucinewgame"));
    add(new UCI_position(this, "position"));
    add(new UCI_go(this, "go"));
    add(new UCI_stop(this, "stop"));
    add(new UCI_ponderhit(this, "ponderhit"));
    add(new UCI_quit(this, "quit"));
    add(new UCI_debug(this, "debug"));
    add(new UCI_register(this, "register"));
}

// Outside run no protocol stream is set and standard output serves instead. std::endl flushes each
// line, so the GUI gets a reply without delay.
void UCIInterface::send(const std::string& line) const {
    std::ostream& o = protocol ? *protocol : std::cout;
    o << line << std::endl;
    if (out.toFile()) out.logFile << line << std::endl;
}

void UCIInterface::run(const std::string& first) {
    // Only protocol lines on the channel: the console output goes to the log.
    ConsoleRedirect quiet(ConsoleRedirect::logOnly(), ConsoleRedirect::logOnly());
    // This stream is local, so protocol is set back to null before it goes out of scope.
    std::ostream console(quiet.console());
    protocol = &console;
    runLoop(first);
    protocol = nullptr;
}

void UCIInterface::runLoop(const std::string& first) {
    if (!posValid) restoreLastGood();
    if (!first.empty() && !handleLine(first)) return;
    std::string line;
    while (!quitting) {
        // Queued lines arrived before anything still unread, so taking them first keeps the GUI's
        // order. They were logged on arrival, which is why only freshly read lines are logged
        // here.
        if (!pending.empty()) {
            line = pending.front();
            pending.pop_front();
        } else if (!readLine(line)) {
            return;  // end of input: the GUI has gone
        } else if (out.toFile()) {
            out.logFile << "[UCI]-->" << line << std::endl;
        }
        handleLine(line);
    }
}

void UCIInterface::reset() {
    quitting = searching = pondering = infinite = stopRequested = false;
    pending.clear();
}

UCIInterface::UCICommand* UCIInterface::parseCmd(const std::string& line, std::string& arg) const {
    std::string rest = StringTools::trim(line), word;
    // A GUI's stray words before a known command are skipped ("joho debug on" is "debug on").
    while (!rest.empty()) {
        // Each round drops one leading word until a known one turns up: "xx go depth 5" yields the
        // go command with "depth 5" as arg. With no known word, arg comes back empty.
        StringTools::splitToOpArg(rest, word, arg);
        auto it = commands.find(word);
        if (it != commands.end()) return it->second;
        rest = arg;
    }
    arg.clear();
    return nullptr;
}

// The carriage return is removed from the caller's own string, so a line queued later is already
// stripped of it. Blank lines are not logged as ignored.
UCIInterface::UCICommand* UCIInterface::lookUp(std::string& text, std::string& arg) const {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    UCICommand* cmd = parseCmd(text, arg);
    if (!cmd && out.toFile() && !StringTools::trim(text).empty())
        out.logFile << "# ignored: " << text << std::endl;
    return cmd;
}

bool UCIInterface::handleLine(const std::string& line) {
    std::string text = line, arg;
    if (UCICommand* cmd = lookUp(text, arg)) cmd->execute(arg);
    return !quitting;
}

// Commands such as position and setoption return without effect while searching is set, so they
// are queued rather than run here. An unknown line is dropped and the search goes on.
bool UCIInterface::lineDuringSearch(const std::string& line) {
    if (out.toFile()) out.logFile << "[UCI]-->" << line << std::endl;
    std::string text = line, arg;
    UCICommand* cmd = lookUp(text, arg);
    if (!cmd) return false;
    const std::string word = cmd->name;
    if (word == "isready" || word == "ponderhit" || word == "debug" || word == "register") {
        cmd->execute(arg);
        return false;
    }
    if (word == "stop" || word == "quit") {
        cmd->execute(arg);
        return true;
    }
    // Anything else (a new position, options) waits until the search is over.
    pending.push_back(text);
    return false;
}

std::string UCIInterface::quote(std::string s) {
    // The result never exceeds 80 characters: 81 become 77 plus three dots, while 80 stay as they
    // are.
    if (s.size() > 80) {
        s.resize(77);
        s += "...";
    }
    return s;
}

// A rejected command is logged and reported as false; exceptions of other types pass through to
// the caller.
bool UCIInterface::quietCommand(const std::string& line) {
    try {
        Controller::controller.command(line);
    } catch (const BadCmdException& e) {
        if (out.toFile()) out.logFile << "# " << line << ": " << e.message << std::endl;
        return false;
    }
    return true;
}

void UCIInterface::UCI_uci::execute(const std::string&) {
    owner->send("id name Zelk 0.19");
    owner->send("id author the Zelk developers");
    owner->printOptions();
    // uciok must come last, since it tells the GUI that the list of options is complete.
    owner->send("uciok");
}

// Also answered in the middle of a search, as the protocol demands, because lineDuringSearch runs
// it directly.
void UCIInterface::UCI_isready::execute(const std::string&) { owner->send("readyok"); }

// Does nothing, but its place in the table keeps the word from being skipped as a stray one or
// logged as ignored.
void UCIInterface::UCI_debug::execute(const std::string&) {}

void UCIInterface::UCI_register::execute(const std::string&) {}

void UCIInterface::UCI_quit::execute(const std::string&) {
    // The loop tests this flag before each line, so lines still queued are not handled after a
    // quit.
    owner->quitting = true;
    owner->stopRequested = true;
}

void UCIInterface::UCI_ucinewgame::execute(const std::string&) {
    if (owner->searching) return;
    // The stored game is reset to the bare start position before restoreLastGood is called.
    owner->posValid = false;
    owner->gameBaseTime = 0;
    owner->posBase = "startpos";
    owner->posMoves.clear();
    owner->restoreLastGood();  // "new" also empties the hash tables
}

void UCIInterface::UCI_position::execute(const std::string& arg) {
    if (owner->searching) return;
    std::string error;
    if (!owner->setPosition(arg, error)) owner->send("info string " + error);
}

void UCIInterface::UCI_setoption::execute(const std::string& arg) {
    if (owner->searching) return;
    std::string error;
    // Failure is judged by the error text here, not by a return value as in the position command.
    owner->setOption(arg, error);
    if (!error.empty()) owner->send("info string " + error);
}
