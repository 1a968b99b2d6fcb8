/*
 * Runs the console side of the engine: the first word of a line picks a command object, which gets
 * the rest as its argument. The constructor fills the command table and the settings before it
 * creates the search on the shared board. Game state is one word of bits, which updateStatus
 * derives from the board, update_resign replaces on resignation, and the dump functions turn into
 * text.
 */
#include "controller/controller.h"

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "board/board.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "eval/kedb.h"
#include "search/search.h"

Controller::Controller() {
    std::cout << "#Initializing controller ... " << std::endl;
    builtCommandTable();
    status = WAIT_GAME;
    pgnFileOpen = false;
    // board and search are still null while this runs, so nothing reached from it may use them.
    initSettings();
    board = &Board::board;
    engine = std::make_unique<Search>(board);
    search = engine.get();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (GlobalGameOptions::getHandle()->loadKEDB) KEDB::kedbObject.load_db();
    std::cout << "#Controller ready." << std::endl;
}

// Defined here rather than in the header because unique_ptr<Search> needs the complete Search type
// to delete it.
Controller::~Controller() = default;

void Controller::builtCommandTable() {
    // owned keeps each object alive while the map holds plain pointers, so aliases such as help
    // and ? share one object. Names are case-sensitive, m and M being two commands, and a name
    // added twice would go to the later one.
    auto add = [this](Command* c) {
        owned.emplace_back(c);
        for (const std::string& n : c->names) commands[n] = c;
    };
    add(new CmdQuit(this, {"quit"}));
    add(new CmdNewGame(this, {"new"}));
    add(new CmdHelp(this, {"help", "?"}));
    add(new CmdDump(this, {"d", "dump"}));
    add(new CmdDebugCommand(this, {"dd"}));
    add(new CmdMove(this, {"m"}));
    add(new CmdTakeback(this, {"undo"}));
    add(new CmdSanMove(this, {"M"}));
    add(new CmdOpenPGNDatabase(this, {"PGN"}));
    add(new CmdNextGameFromPGNDB(this, {"PGNnext"}));
    add(new CmdScanPGNDatabase(this, {"PGNscan"}));
    add(new CmdPGNMove(this, {"pgn"}));
    add(new CmdLoadFEN(this, {"setboard", "sb"}));
    add(new CmdInfo(this, {"info"}));
    add(new CmdPerft(this, {"perft"}));
    add(new CmdBench(this, {"bench"}));
    add(new CmdCreateBook(this, {"createbook"}));
    add(new CmdLoadBook(this, {"loadbook"}));
    add(new CmdLevel(this, {"level"}));
    add(new CmdSearch(this, {"go", "s"}));
    add(new CmdSetTime(this, {"settime", "st"}));
    add(new CmdTime(this, {"time"}));
    add(new CmdRunEPD(this, {"runepd"}));
    add(new CmdSetSearchOptions(this, {"sset"}));
    add(new CmdTestMO(this, {"testmo"}));
    add(new CmdAnalyze(this, {"analyze", "a"}));
    add(new CmdPonder(this, {"ponder"}));
    add(new CmdCreateKEDB(this, {"create_kedb"}));
}

void Controller::initSettings() {
    GlobalGameOptions* opts = GlobalGameOptions::getHandle();
    useBook = opts->useBook;
    if (useBook) loadBook(opts->standardBookName, std::cout);
    baseTime = 300000;
    movesPerControl = 40;
    timeMode = 1;
    resignThreshold = -600;
    resignCount = 0;
    resignMoves = 3;
    // A search requested before any "new" must not budget from zero moves.
    clock = baseTime;
    movesLeft = movesPerControl;
}

bool Controller::parse(std::string line, Command*& cmd, std::string& arg) {
    line = StringTools::trim(line);
    if (line.empty()) return false;
    std::string op;
    StringTools::splitToOpArg(line, op, arg);
    auto it = commands.find(op);
    if (it == commands.end()) return false;
    cmd = it->second;
    return true;
}

bool Controller::command(std::string line) {
    if (line.empty()) return true;
    Command* cmd = nullptr;
    std::string arg;
    // An empty line returned above, but one that trims to nothing fails in parse and ends here.
    if (!parse(line, cmd, arg)) throw BadCmdException("Unknown Command", 0);
    cmd->execute(arg);
    return true;
}

void Controller::updateStatus() {
    if (board->sideToMove == WHITE)
        status |= WTM;
    else
        status &= ~WTM;
    bool inCheck = false, mate = false, remis = false;
    RemisEnum kind = STALEMATE;
    board->getGameStatus(0, inCheck, mate, remis, kind);
    // The side to move is the one mated, so WWON is set when Black is to move. A draw sets or
    // clears it the same way, which is why REM has to be tested before WWON.
    if (mate || remis) {
        status |= GAMOV;
        if (board->sideToMove == WHITE)
            status &= ~WWON;
        else
            status |= WWON;
        if (remis) status |= REM;
    }
    if (inCheck)
        status |= CHECK;
    else
        status &= ~CHECK;
}

void Controller::update_resign(int score) {
    if (!GlobalGameOptions::getHandle()->resign) return;
    if (score > resignThreshold) {
        resignCount = 0;
        return;
    }
    // Scores must be at or below the threshold in an unbroken run: with -600 and 3, the scores
    // -650, -600, -700 resign on the third, while a -599 in between resets the count. The
    // assignment drops all other bits.
    if (++resignCount >= resignMoves) status = GAMOV | RESIGN;
}

void Controller::dumpGameStatus() const {
    // Entry i names bit 1 << i, so the order must follow the constants: 0x006 prints WTM and
    // GAMOV.
    static const char* names[9] = {"WAIT_GAME ", "WTM ",     "GAMOV ", "REM ",   "WWON ",
                                   "CNCLD ",     "WAIT_MV ", "CHECK ", "RESIGN "};
    for (int i = 0; i < 9; ++i)
        if (status & (1 << i)) std::cout << names[i];
}

void dumpStatus(int status) {
    // Without a result bit the text falls through to BLACK WON, so pass the word of a finished
    // game only.
    if (status & Controller::GAMOV) out << "GAME OVER  ";
    if (status & Controller::CNCLD)
        out << "GAME CANCELED";
    else if (status & Controller::RESIGN)
        out << ((status & Controller::WTM) ? "BLACK RESIGNS" : "WHITE RESIGNS");
    else if (status & Controller::REM)
        out << "REMIS  ";
    else if (status & Controller::WWON)
        out << "WHITE WON  ";
    else
        out << "BLACK WON  ";
    out << std::endl;
}
