#pragma once
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/move.h"
#include "notation/book.h"
#include "search/timeman.h"

class Board;
class Search;
class PGN_Parser;

// A failed console command: message for the user and a code
// (0 unknown command, 2 bad argument, 3 file, 5 illegal move, 6 PGN).
class BadCmdException {
  public:
    BadCmdException(std::string msg, int c) : message(std::move(msg)), code(c) {}
    std::string message;
    int code;
};

// The console controller: command table, game status word, clock settings.
class Controller {
  public:
    static Controller controller;
    static PGN_Parser* pgnParser;

    // Status bits.
    static constexpr int WAIT_GAME = 0x001, WTM = 0x002, GAMOV = 0x004, REM = 0x008, WWON = 0x010,
                         CNCLD = 0x020, WAIT_MV = 0x040, CHECK = 0x080, RESIGN = 0x100;

    // The base of every console command.
    class Command {
      public:
        Command(Controller* o, std::vector<std::string> n) : owner(o), names(std::move(n)) {}
        virtual ~Command() = default;
        virtual void execute(std::string& arg) = 0;
        virtual const char* describtion() = 0;
        virtual const char* details() { return "N/A"; }
        Controller* owner;
        std::vector<std::string> names;
    };

    Controller();
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Runs one console line; throws BadCmdException on failure.
    bool command(std::string line);
    // Finds the command of the line's first word and its argument.
    bool parse(std::string line, Command*& cmd, std::string& arg);
    // Recomputes the board-derived status bits.
    void updateStatus();
    // Applies the resign rule to a search score.
    void update_resign(int score);
    // Prints the names of the set status bits.
    void dumpGameStatus() const;
    // Whether the side to move has a legal move (else nothing is searched or played).
    bool hasLegalMove() const;
    // Search time for the next engine move: the time-control rule as such,
    // and the budget actually used (capped so the clock cannot run out).
    int64_t baseBudget() const;
    int64_t timeBudget() const;
    // The plan of the next engine move: with time management on (and a
    // clock), a soft target and a hard limit; else timeBudget() alone.
    TimeManager::Plan timePlan() const;
    // The clock a move may plan for: what is left less the reserve for the
    // front end's delay (TimeManager::reserve).
    int64_t usableClock() const;

    // ---- opening book ----
    // Opens bookDirectory + name as the book and reports on the stream;
    // useBook becomes whether it opened.
    bool loadBook(const std::string& name, std::ostream& report);
    // A legal book move of the position, weighted by the counts (Zelk books)
    // or the weights (Polyglot books), or the null move.
    Move randomBookMove(bool weighted);
    // A Polyglot book's entries of the current position (none for a Zelk book).
    int bookEntries(PolyglotEntry* entries);
    // The book's count of the position after m (Zelk) or the weight of m among
    // the position's entries (Polyglot); -1 when the book does not have it.
    int bookWeightOf(Move m, const PolyglotEntry* entries, int n);

    std::map<std::string, Command*> commands;
    int status = WAIT_GAME;
    Book book;
    bool useBook = false;
    int timeMode = 1;
    int movesPerControl = 40;
    int64_t baseTime = 300000;
    int increment = 0;
    int64_t clock = 0;
    int movesLeft = 0;
    int resignThreshold = -600;
    int resignMoves = 3;
    int resignCount = 0;
    bool pgnFileOpen = false;
    int pgnMoveIndex = 0;
    Search* search = nullptr;  // owned by `engine`
    Board* board = nullptr;

  private:
    void initSettings();
    void builtCommandTable();
    std::vector<std::unique_ptr<Command>> owned;
    std::unique_ptr<Search> engine;

  public:
    // Console commands; each execute lives with the subsystem it drives.
#define ZELK_COMMAND(Name)                       \
    class Name : public Command {                \
      public:                                    \
        using Command::Command;                  \
        void execute(std::string& arg) override; \
        const char* describtion() override;      \
        const char* details() override;          \
    };
    ZELK_COMMAND(CmdQuit)
    ZELK_COMMAND(CmdNewGame)
    ZELK_COMMAND(CmdHelp)
    ZELK_COMMAND(CmdDump)
    ZELK_COMMAND(CmdDebugCommand)
    ZELK_COMMAND(CmdMove)
    ZELK_COMMAND(CmdTakeback)
    ZELK_COMMAND(CmdSanMove)
    ZELK_COMMAND(CmdOpenPGNDatabase)
    ZELK_COMMAND(CmdNextGameFromPGNDB)
    ZELK_COMMAND(CmdScanPGNDatabase)
    ZELK_COMMAND(CmdPGNMove)
    ZELK_COMMAND(CmdLoadFEN)
    ZELK_COMMAND(CmdInfo)
    ZELK_COMMAND(CmdPerft)
    ZELK_COMMAND(CmdBench)
    ZELK_COMMAND(CmdCreateBook)
    ZELK_COMMAND(CmdLoadBook)
    ZELK_COMMAND(CmdLevel)
    ZELK_COMMAND(CmdSearch)
    ZELK_COMMAND(CmdSetTime)
    ZELK_COMMAND(CmdTime)
    ZELK_COMMAND(CmdRunEPD)
    ZELK_COMMAND(CmdSetSearchOptions)
    ZELK_COMMAND(CmdTestMO)
    ZELK_COMMAND(CmdAnalyze)
    ZELK_COMMAND(CmdPonder)
    ZELK_COMMAND(CmdCreateKEDB)
#undef ZELK_COMMAND
};

// Prints the result line of a finished game.
void dumpStatus(int status);
