#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "search/search.h"

// The XBoard/WinBoard front end: a state machine that turns protocol lines into
// console lines for the controller and decides when the engine moves, ponders
// or analyses. While the engine searches it reads the front end's lines itself:
// "." and a "ping" while pondering or analysing are answered at once, any other
// line ends the search and waits for the loop.
class XBoardInterface : public SearchListener {
  public:
    static XBoardInterface snglInstance;

    // Values of `state`.
    static constexpr int STATE_WAITING = 0, STATE_PLAYING = 1, STATE_FORCE = 3, STATE_ANALYZE = 4,
                         STATE_NEW_GAME = 5, STATE_QUIT = 6;

    // The base of every protocol command.
    class XBoardCommand {
      public:
        XBoardCommand(XBoardInterface* o, const char* n) : owner(o), name(n) {}
        virtual ~XBoardCommand() = default;
        virtual void execute(const char* arg) = 0;
        XBoardInterface* owner;
        const char* name;
    };

    XBoardInterface();
    ~XBoardInterface() override;
    XBoardInterface(const XBoardInterface&) = delete;
    XBoardInterface& operator=(const XBoardInterface&) = delete;

    // ---- the protocol loop ----
    // Reads protocol lines until "quit" or the end of input.
    void run();
    // One pass of the loop for a line that has been read; false once the loop is to end.
    bool processLine(const std::string& line);
    // Back to the state after construction: force mode, engine black, nothing read ahead.
    void reset();

    // ---- reading a line ----
    // Whether the line starts like a coordinate move (e2e4, e7e8q).
    static bool isMove(std::string line);
    // The command of the line's first word (null when there is none) and the untrimmed rest.
    XBoardCommand* parseCmd(const std::string& line, std::string& arg);

    // ---- game state ----
    // Ends the game in the interface when the controller says it is over.
    void checkStatus();
    // Passes a line to the controller; its output goes to the log only. False
    // when the controller refused the line (the reason in *error).
    bool console(const std::string& line, std::string* error = nullptr);
    // Passes a searching line ("s", "a", "ponder"); its thinking lines reach the front end.
    void think(const char* line);
    // Takes back `plies` moves, so that a finished game is live again.
    void takeBack(int plies);

    // ---- protocol version 2 ----
    // The feature lines that answer "protover".
    void sendFeatures() const;
    // A protocol line written by a command, also while a search runs.
    void send(const std::string& line) const;
    // The "stat01" line of the running (or last) analysis.
    void sendStat() const;
    // Applies "NAME=VALUE" of the option command; false with the reason.
    bool setOption(const std::string& arg, std::string& error);
    // Sizes the transposition table to mb megabytes (capped like the UCI Hash).
    void resizeHash(int mb);
    // The largest table size offered, in megabytes.
    static int maxHashMB();

    // ---- while a search runs ----
    bool lineDuringSearch(const std::string& line) override;
    void inputEnded() override;
    void thinking(int, int, bool, bool, const Move*, int) override {}

    std::map<std::string, XBoardCommand*> commands;
    int state = STATE_FORCE;
    int engineColour = 1;  // BLACK
    // What the running search is for: 's' the engine's move, 'a' analysis, 'p' pondering.
    char searchKind = 0;
    std::string bookFile;  // the OwnBook/BookFile options
    bool ownBook = false;

  private:
    void builtCmdTable();
    // Step 7 of the loop: the engine's own move, then pondering.
    void engineMove();
    std::vector<std::unique_ptr<XBoardCommand>> owned;
    // Lines read during a search or while deciding whether to send the engine's
    // move; the loop runs them first.
    std::deque<std::string> queued;
    bool inputGone = false;

  public:
#define ZELK_XB_COMMAND(Name)                   \
    class Name : public XBoardCommand {         \
      public:                                   \
        using XBoardCommand::XBoardCommand;     \
        void execute(const char* arg) override; \
    };
    ZELK_XB_COMMAND(XB_xboard)
    ZELK_XB_COMMAND(XB_usermove)
    ZELK_XB_COMMAND(XB_new)
    ZELK_XB_COMMAND(XB_quit)
    ZELK_XB_COMMAND(XB_playother)
    ZELK_XB_COMMAND(XB_protover)
    ZELK_XB_COMMAND(XB_white)
    ZELK_XB_COMMAND(XB_black)
    ZELK_XB_COMMAND(XB_st)
    ZELK_XB_COMMAND(XB_level)
    ZELK_XB_COMMAND(XB_time)
    ZELK_XB_COMMAND(XB_otime)
    ZELK_XB_COMMAND(XB_force)
    ZELK_XB_COMMAND(XB_go)
    ZELK_XB_COMMAND(XB_setboard)
    ZELK_XB_COMMAND(XB_accepted)
    ZELK_XB_COMMAND(XB_random)
    ZELK_XB_COMMAND(XB_hard)
    ZELK_XB_COMMAND(XB_easy)
    ZELK_XB_COMMAND(XB_post)
    ZELK_XB_COMMAND(XB_nopost)
    ZELK_XB_COMMAND(XB_analyze)
    ZELK_XB_COMMAND(XB_undo)
    ZELK_XB_COMMAND(XB_hint)
    ZELK_XB_COMMAND(XB_exit)
    ZELK_XB_COMMAND(XB_remove)
    ZELK_XB_COMMAND(XB_ping)
    ZELK_XB_COMMAND(XB_memory)
    ZELK_XB_COMMAND(XB_sd)
    ZELK_XB_COMMAND(XB_movenow)
    ZELK_XB_COMMAND(XB_nps)
    ZELK_XB_COMMAND(XB_egtpath)
    ZELK_XB_COMMAND(XB_option)
    ZELK_XB_COMMAND(XB_stat)
#undef ZELK_XB_COMMAND
};
