/*
 * Feeds XBoard protocol lines to the interface singleton and checks what they leave behind: the
 * protocol state, the engine's colour, the clock fields, the option flags and the side to move. A
 * line goes through exec, which runs its command and nothing after it, so tests of the end of a
 * game call checkStatus themselves. Interface, controller, board and options are global and
 * outlive each test; those that play or change settings therefore call start first, while the two
 * parser tests need no game.
 */
#include "xboard/xboard.h"

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "controller/controller.h"
#include "core/options.h"

namespace {

using XB = XBoardInterface;

XB& xb() { return XB::snglInstance; }
Controller& ctl() { return Controller::controller; }

// Runs one protocol command as the loop would, without the steps after it.
void exec(const std::string& line) {
    std::string arg;
    // A bare move has no command word for parseCmd to find, so it goes to the usermove handler
    // with the whole line as its argument.
    if (XB::isMove(line)) {
        xb().commands.at("usermove")->execute(line.c_str());
        return;
    }
    XB::XBoardCommand* cmd = xb().parseCmd(line, arg);
    // A failed ASSERT returns from exec only; the calling test carries on with the command not
    // run.
    ASSERT_NE(cmd, nullptr) << line;
    cmd->execute(arg.c_str());
}

// A fresh game in the given state.
void start(int state) {
    // State and colour are set after "new", because that command may change them itself.
    xb().console("new");
    xb().state = state;
    xb().engineColour = BLACK;
}

// Only the shape of the first four characters counts: a8a8 and h7h8xyz pass, while capitals, a
// leading blank or a square off the board fail. Legality is left to the move's execution.
TEST(XBoardTest, IsMove) {
    for (const char* yes : {"e2e4", "a1h8", "e7e8q", "e2e4 ", "h7h8xyz", "a8a8"})
        EXPECT_TRUE(XB::isMove(yes)) << yes;
    for (const char* no : {"", "e2e", "i2i4", "e0e4", "e2e9", "E2E4", " e2e4", "new", "e2-e4"})
        EXPECT_FALSE(XB::isMove(no)) << no;
}

// The word ends at the first blank or tab, and just that one separator is dropped: of the two
// blanks after "usermove", the second stays in the argument.
TEST(XBoardTest, ParseCmd) {
    struct Case {
        const char* line;
        const char* word;  // null: no command
        const char* arg;
    };
    const Case cases[] = {
        {"protover 2", "protover", "2"},
        {"level 40 5 0", "level", "40 5 0"},
        {"usermove  e2e4 ", "usermove", " e2e4 "},  // the argument is not trimmed
        {"time\t100", "time", "100"},
        {"force", "force", ""},
        {"remove", "remove", ""},
        {" force", nullptr, ""},  // a leading blank gives an empty word
        {"Force", nullptr, ""},
        {"ping 1", "ping", "1"},
        {"?", "?", ""},
        {"option Hash=64", "option", "Hash=64"},
        {"result 1-0 {White mates}", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        std::string arg;
        XB::XBoardCommand* cmd = xb().parseCmd(c.line, arg);
        if (!c.word) {
            EXPECT_EQ(cmd, nullptr) << c.line;
            continue;
        }
        ASSERT_NE(cmd, nullptr) << c.line;
        EXPECT_STREQ(cmd->name, c.word);
        EXPECT_EQ(arg, c.arg) << c.line;
    }
    // Adding or removing a command means changing this count.
    EXPECT_EQ(xb().commands.size(), 35u);
}

TEST(XBoardTest, StateTable) {
    struct Row {
        int from;
        const char* line;
        int to;
        // Using 0 for "unchanged" needs WHITE and BLACK both to be non-zero.
        int colour;  // engineColour after, or 0 when unchanged
    };
    const Row rows[] = {
        {XB::STATE_ANALYZE, "new", XB::STATE_ANALYZE, BLACK},
        {XB::STATE_WAITING, "new", XB::STATE_NEW_GAME, BLACK},
        {XB::STATE_FORCE, "new", XB::STATE_NEW_GAME, BLACK},
        {XB::STATE_PLAYING, "quit", XB::STATE_QUIT, 0},
        {XB::STATE_FORCE, "playother", XB::STATE_PLAYING, BLACK},  // white to move
        {XB::STATE_NEW_GAME, "go", XB::STATE_PLAYING, WHITE},
        {XB::STATE_WAITING, "force", XB::STATE_FORCE, 0},
        {XB::STATE_NEW_GAME, "analyze", XB::STATE_ANALYZE, 0},
        {XB::STATE_ANALYZE, "exit", XB::STATE_FORCE, 0},
        {XB::STATE_FORCE, "exit", XB::STATE_FORCE, 0},
        {XB::STATE_PLAYING, "exit", XB::STATE_PLAYING, 0},
        {XB::STATE_WAITING, "e2e4", XB::STATE_PLAYING, 0},
        {XB::STATE_PLAYING, "e2e4", XB::STATE_PLAYING, 0},
        {XB::STATE_NEW_GAME, "usermove e2e4", XB::STATE_PLAYING, 0},
        {XB::STATE_FORCE, "e2e4", XB::STATE_FORCE, 0},
        {XB::STATE_ANALYZE, "e2e4", XB::STATE_ANALYZE, 0},
        {XB::STATE_NEW_GAME, "e2e5", XB::STATE_NEW_GAME, 0},  // rejected
        {XB::STATE_WAITING, "usermove e7e5", XB::STATE_WAITING, 0},
        {XB::STATE_NEW_GAME, "setboard 8/8/8 w - - 0 1", XB::STATE_FORCE, 0},  // refused
        {XB::STATE_NEW_GAME, "setboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1", XB::STATE_NEW_GAME, 0},
        {XB::STATE_WAITING, "level 40 5 0", XB::STATE_WAITING, 0},
        {XB::STATE_NEW_GAME, "white", XB::STATE_NEW_GAME, BLACK},
        {XB::STATE_NEW_GAME, "black", XB::STATE_NEW_GAME, WHITE},
    };
    // Each row starts from the initial position with White to move, which is why e7e5 is turned
    // down just like e2e5.
    for (const Row& r : rows) {
        start(r.from);
        // Start from the colour that is not expected, so a command that fails to set it cannot
        // pass by luck: "go" should give WHITE and so begins with BLACK.
        xb().engineColour = r.colour == BLACK ? WHITE : BLACK;
        const int colourBefore = xb().engineColour;
        exec(r.line);
        EXPECT_EQ(xb().state, r.to) << r.line << " from " << r.from;
        EXPECT_EQ(xb().engineColour, r.colour ? r.colour : colourBefore) << r.line;
    }
    // "playother" with black to move lets the engine play white.
    start(XB::STATE_FORCE);
    // Force mode plays the move without an engine reply, leaving Black to move; the engine then
    // gets the side not on move.
    exec("e2e4");
    exec("playother");
    EXPECT_EQ(xb().engineColour, WHITE);
    // "white" and "black" hand the move over when needed.
    start(XB::STATE_FORCE);
    exec("black");
    EXPECT_EQ(Board::board.sideToMove, BLACK);
    exec("white");
    EXPECT_EQ(Board::board.sideToMove, WHITE);
    // A second "white" shows that the command sets the side to move rather than toggling it.
    exec("white");
    EXPECT_EQ(Board::board.sideToMove, WHITE);
}

TEST(XBoardTest, SettingsAndTimeCommands) {
    GlobalGameOptions* opts = GlobalGameOptions::getHandle();
    start(XB::STATE_NEW_GAME);
    exec("easy");
    EXPECT_FALSE(opts->ponder);
    exec("hard");
    EXPECT_TRUE(opts->ponder);
    exec("nopost");
    EXPECT_FALSE(opts->post);
    exec("post");
    EXPECT_TRUE(opts->post);

    exec("level 40 5 0");
    EXPECT_EQ(ctl().clock, 300000);
    EXPECT_EQ(ctl().movesLeft, 40);
    // 2:30 is 150 s, kept as 150000 ms; the increment of 12 s becomes 12000 ms.
    exec("level 0 2:30 12");  // still before the first move
    EXPECT_EQ(ctl().baseTime, 150000);
    EXPECT_EQ(ctl().increment, 12000);
    // The protocol counts in hundredths of a second, the controller in milliseconds: 12345 * 10 =
    // 123450.
    exec("time 12345");
    EXPECT_EQ(ctl().clock, 123450);
    exec("time abc");  // refused: the clock stays
    EXPECT_EQ(ctl().clock, 123450);
    exec("otim 100");
    EXPECT_EQ(ctl().clock, 123450);
    exec("time -5");  // a fallen flag: the least clock, so the next move comes at once
    EXPECT_EQ(ctl().clock, 10);
    exec("time 12345");
    exec("e2e4");  // the game runs: level is refused
    exec("level 40 1 0");
    // Still the 2:30 from above; an accepted "level 40 1 0" would have made it 60000.
    EXPECT_EQ(ctl().baseTime, 150000);
    exec("st 0");
    EXPECT_EQ(ctl().timeMode, 1);
    exec("st 3");
    EXPECT_EQ(ctl().timeMode, 0);
    EXPECT_EQ(ctl().baseTime, 3000);
    exec("st 0.05");  // what python-chess sends for 50 ms
    EXPECT_EQ(ctl().baseTime, 50);
    // The 50 ms set just before must survive each of these; 0.0004 s is 0.4 ms, less than one
    // whole millisecond.
    for (const char* bad : {"st abc", "st -1", "st 0.0004", "st 2x"}) {
        exec(bad);
        EXPECT_EQ(ctl().baseTime, 50) << bad;
    }
}

TEST(XBoardTest, ResultOnceAndTakeBack) {
    start(XB::STATE_FORCE);
    for (const char* m : {"f2f3", "e7e5", "g2g4"}) exec(m);
    // The first three moves were entered in force mode; the game must count as running when the
    // mate arrives, so that checkStatus has a state to change.
    xb().state = XB::STATE_PLAYING;
    exec("d8h4");
    xb().checkStatus();
    EXPECT_EQ(xb().state, XB::STATE_FORCE);
    EXPECT_TRUE(ctl().status & Controller::GAMOV);
    // Retract Move: two plies back, and the game is live again.
    exec("remove");
    // Four plies were played and two remain, so the mate is gone and White is to move again.
    EXPECT_FALSE(ctl().status & Controller::GAMOV);
    EXPECT_EQ(Board::board.sideToMove, WHITE);
    exec("go");
    xb().state = XB::STATE_WAITING;
    xb().checkStatus();
    EXPECT_EQ(xb().state, XB::STATE_WAITING);

    // In analysis a finished position keeps the state.
    start(XB::STATE_ANALYZE);
    for (const char* m : {"f2f3", "e7e5", "g2g4", "d8h4"}) exec(m);
    xb().checkStatus();
    EXPECT_EQ(xb().state, XB::STATE_ANALYZE);
    // Unlike "remove", this takes back a single ply: only the mating move goes, and Black is to
    // move.
    exec("undo");
    EXPECT_FALSE(ctl().status & Controller::GAMOV);
    EXPECT_EQ(Board::board.sideToMove, BLACK);
}

}  // namespace
