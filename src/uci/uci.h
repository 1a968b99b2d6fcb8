#pragma once
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/move.h"
#include "search/search.h"

// The UCI front end: reads protocol lines, translates them into console
// lines for the controller and runs the search for "go".
class UCIInterface : public SearchListener {
  public:
    static UCIInterface snglInstance;

    // The base of every protocol command.
    class UCICommand {
      public:
        UCICommand(UCIInterface* o, const char* n) : owner(o), name(n) {}
        virtual ~UCICommand() = default;
        virtual void execute(const std::string& arg) = 0;
        UCIInterface* owner;
        const char* name;
    };

    UCIInterface();
    ~UCIInterface() override;
    UCIInterface(const UCIInterface&) = delete;
    UCIInterface& operator=(const UCIInterface&) = delete;

    // ---- the loop ----
    // Reads lines until "quit" or the end of input; `first` is run before the first read.
    void run(const std::string& first = "");
    // Runs one protocol line; false once "quit" has been received.
    bool handleLine(const std::string& line);
    // Back to a session's start (tests, fuzzing): no search, no waiting
    // lines, not quitting. The position stays.
    void reset();
    // Finds the command of a line; unknown leading words are skipped as the protocol asks.
    UCICommand* parseCmd(const std::string& line, std::string& arg) const;

    // ---- output ----
    // Writes one protocol line (flushed) and copies it into the log.
    void send(const std::string& line) const;
    // Where protocol lines go: standard output, or a test's stream.
    std::ostream* protocol = nullptr;

    // ---- while a search runs ----
    // A line read by the search's input poll; true ends the search.
    bool lineDuringSearch(const std::string& line) override;
    void inputEnded() override;
    // An "info" line for a thinking line of the search.
    void thinking(int depth, int score, bool failLow, bool failHigh, const Move* pv,
                  int length) override;
    // "currmove" once the search has run a second.
    void rootMove(Move m, int number) override;

    // ---- position ----
    // Sets up "startpos|fen <FEN> [moves ...]"; false (with the last good
    // position restored) when the base or a move is refused.
    bool setPosition(const std::string& arg, std::string& error);
    // The legal moves of the current position.
    std::vector<Move> legalMoves();

    // Input quoted in a message, cut to a readable length.
    static std::string quote(std::string s);

    // ---- options ----
    void printOptions() const;
    // Applies "name <id> [value <x>]"; false with a message for an unknown name or a
    // refused value. A value taken otherwise than given (capped) leaves a message too.
    bool setOption(const std::string& arg, std::string& error);
    // Opens bookFile for OwnBook; false with a message when it cannot.
    bool openBook(std::string& error);
    int hashMB = 0;
    int multiPv = 1;  // root lines reported by each search
    bool ownBook = false;
    std::string bookFile;

    // ---- search ----
    // What a "go" line asks for.
    struct GoParams {
        int64_t myTime = 0, myInc = 0, movetime = -1, nodes = 0;
        int movesToGo = 0, depth = 0, mate = 0;
        bool ponder = false, infinite = false, clockGiven = false;
        // The deepest iteration: "depth", and for "mate N" a little past 2N plies.
        int depthLimit() const;
    };
    static constexpr int MAX_MATE_MOVES = 24;
    static GoParams parseGo(const std::string& arg, bool white);
    // "go": parse, set the clock, search (or play a book move), report.
    void go(const std::string& arg);
    // Puts the clock of a "go" into the controller and plans the move by it.
    TimeManager::Plan clockPlan(const GoParams& p);
    // Plays a book move for a timed "go"; false when there is none.
    bool playBookMove(const GoParams& p, const std::vector<Move>& legal);
    // The search, then the wait for "stop"/"ponderhit" that "infinite" and "ponder" need.
    void runSearch(const GoParams& p, const TimeManager::Plan& plan,
                   const std::vector<Move>& legal);
    // The closing "info" line and "bestmove".
    void reportSearch(const std::vector<Move>& legal);
    // Prints "bestmove" (and the ponder move) for the position's legal moves; once per "go".
    void sendBestMove(const std::vector<Move>& legal);

    bool quitting = false;
    bool searching = false;  // a "go" is running or waits for "stop"/"ponderhit"
    bool pondering = false;  // the running search is a "go ponder"
    bool infinite = false;   // "go infinite": bestmove only after "stop"
    bool stopRequested = false;
    TimeManager::Plan ponderPlan;  // the plan that "ponderhit" starts
    int64_t gameBaseTime = 0;      // the largest clock of this game, for the whole-game budget

  private:
    void builtCmdTable();
    void runLoop(const std::string& first);
    // The command of a line (its carriage return dropped); unknown lines are noted in the log.
    UCICommand* lookUp(std::string& text, std::string& arg) const;
    // Replays the last good position after a refused "position".
    void restoreLastGood();
    // Runs a console line (its output stays out of the protocol stream while
    // run() is active); false when the controller refuses it.
    bool quietCommand(const std::string& line);

    std::map<std::string, UCICommand*> commands;
    std::vector<std::unique_ptr<UCICommand>> owned;
    std::deque<std::string> pending;  // lines that arrived during a search, run after it
    // The position now on the board: its base ("startpos" or a FEN) and moves.
    std::string posBase = "startpos";
    std::vector<std::string> posMoves;
    bool posValid = false;

  public:
#define ZELK_UCI_COMMAND(Name)                         \
    class Name : public UCICommand {                   \
      public:                                          \
        using UCICommand::UCICommand;                  \
        void execute(const std::string& arg) override; \
    };
    ZELK_UCI_COMMAND(UCI_uci)
    ZELK_UCI_COMMAND(UCI_isready)
    ZELK_UCI_COMMAND(UCI_setoption)
    ZELK_UCI_COMMAND(UCI_ucinewgame)
    ZELK_UCI_COMMAND(UCI_position)
    ZELK_UCI_COMMAND(UCI_go)
    ZELK_UCI_COMMAND(UCI_stop)
    ZELK_UCI_COMMAND(UCI_ponderhit)
    ZELK_UCI_COMMAND(UCI_quit)
    ZELK_UCI_COMMAND(UCI_debug)
    ZELK_UCI_COMMAND(UCI_register)
#undef ZELK_UCI_COMMAND
};
