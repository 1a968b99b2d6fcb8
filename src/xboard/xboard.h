#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

// The XBoard/WinBoard front end: a state machine that turns protocol lines into
// console lines for the controller and decides when the engine moves, ponders
// or analyses.
class XBoardInterface {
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
    ~XBoardInterface();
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

    std::map<std::string, XBoardCommand*> commands;
    int state = STATE_FORCE;
    int engineColour = 1;  // BLACK

  private:
    void builtCmdTable();
    // Step 7 of the loop: the engine's own move, then pondering.
    void engineMove();
    std::vector<std::unique_ptr<XBoardCommand>> owned;
    // A line read while deciding whether to send the engine's move.
    std::string pending;
    bool hasPending = false;
    bool inputEnded = false;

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
#undef ZELK_XB_COMMAND
};
