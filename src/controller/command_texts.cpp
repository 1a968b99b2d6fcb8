/*
 * Supplies the two help functions of the commands listed here, a one-line description and a longer
 * details text, by expanding one macro row per command. Both functions return string literals, so
 * the pointers stay valid for the whole run and a caller must not free or modify them. The rows
 * hold text only: what a command accepts is decided in its execute method, so a changed option or
 * default has to be carried over here by hand.
 */
#include "controller/controller.h"

// Help texts of the console commands, in table order.
#define TEXTS(Name, Desc, Details)                               \
    const char* Controller::Name::describtion() { return Desc; } \
    const char* Controller::Name::details() { return Details; }
// An ordinary non-null string, so a test for a null pointer does not reveal that a command lacks
// details. The rows that pass real details instead carry [HELP] at the end of their description;
// that marker is typed by hand and has to be kept in step.
#define NA "N/A"

// This row becomes CmdQuit::describtion(), returning "Quit ZELK.", and CmdQuit::details(),
// returning "N/A". The class must declare both functions, with that spelling, and a second row for
// the same class would be a redefinition. Adjacent literals in a row join into one string: a line
// break appears only where \n is written, and a comma between two literals would start another
// macro argument.
TEXTS(CmdQuit, "Quit ZELK.", NA)
TEXTS(CmdNewGame, "Start a new game", NA)
TEXTS(CmdHelp, "Show help.", NA)
TEXTS(CmdDump, "Dump the board to stdout.", NA)
TEXTS(CmdDebugCommand,
      "Debug [b]itBoards | [m]oves | [S]witch side | [e]valuate | m[i]nimax | [h]ash-info | "
      "[k]iller | [K]ing evasions",
      NA)
TEXTS(CmdMove, "Make Move m <LDLD[P]>.    L=a..h, D=1..8, P=bnrq", NA)
TEXTS(CmdTakeback, "Take back one move.", NA)
TEXTS(CmdSanMove, "Make move using SAN.", NA)
TEXTS(CmdOpenPGNDatabase, "PGN <filename> - opens a PGN database file.", NA)
TEXTS(CmdNextGameFromPGNDB, "Gets the next game from an opened PGN database file.", NA)
TEXTS(CmdScanPGNDatabase, "Scan syntax of complete database.", NA)
TEXTS(CmdPGNMove, "pgn + | - | [n]ew | #", NA)
TEXTS(CmdLoadFEN, "Load position in FEN format. [HELP]",
      "- sb \"<file_name>\"|<FEN_string>\n"
      "- with file_name : name of a file containing a FEN string\n"
      "-      FEN_string: legal FEN string like 8/8/4Pk2/8/1K1N4/2N2b2/8/8 w - - 0 1\n")
TEXTS(CmdInfo, "Show info about zelk.", NA)
TEXTS(CmdPerft, "perft <d>: run perft with depth d.", NA)
TEXTS(CmdBench, "bench [d]: search the benchmark positions to depth d. [HELP]",
      "- bench [d]\n"
      "- searches each of the fixed benchmark positions from empty tables to depth d\n"
      "- (default 8), prints the nodes of each and then the total (the signature of\n"
      "- the search) and the speed; afterwards the board holds the initial position.\n")
TEXTS(CmdCreateBook, "Create opening book from pgn file. [HELP]",
      "- createbook <pgnfile> <bookfile> <depth>\n"
      "- with pgnfile : filename of a valid PGN file, for example openings.pgn\n"
      "-      bookfile: filename for the resulting zelk-book, for example openings.bin\n"
      "-      depths  : truncate booklines to <depths> moves.\n")
TEXTS(CmdLoadBook, "Load opening book: loadbook <bookfile>|off.", NA)
TEXTS(CmdLevel, "Set time control: level <num_of_moves> <mmm:ss> <increment>.", NA)
TEXTS(CmdSearch, "Computer searches for a move.", NA)
TEXTS(CmdSetTime, "Set search time: st <time_in_secs>.", NA)
TEXTS(CmdTime, "Set clock: time <centi_seconds>.", NA)
TEXTS(CmdRunEPD, "Run EPD Test suite. [HELP]",
      "- runepd [+] <filename> <time_in_secs> [ <position> ]\n"
      "- with filename    : name of file with EPD test suite\n"
      "-      time_in_secs: max. time to solve a position\n"
      "-      position    : zelk will only examine position with Id containing the\n"
      "-                    substring <position>\n"
      "-      +           : add results to 'results.unl'\n"
      "- Example: 'runepd wac.epd 15 071' will run an test on WAC071 in wac.epd.\n")
TEXTS(
    CmdSetSearchOptions, "Set search options. [HELP]",
    "- sset <opt>+|- ...\n"
    "- with opt: 'n' for nullmoves\n"
    "-           'e' for extensions\n"
    "-           'f' for extended futility pruning\n"
    "-           'c' for the classic engine: c+ turns the features off, c- back to their defaults\n"
    "-           the other letters: the features that sset lists\n"
    "- Example: sset n- e- turn nullmoves and extensions off.\n")
TEXTS(CmdTestMO, "Test move ordering. [HELP]",
      "- testmo <file_name> <d> \n"
      "- with file_name: name of a file containing test positions\n"
      "-      d        : generate trees with depths d\n")
TEXTS(CmdAnalyze, "Analyzes current position.", NA)
TEXTS(CmdPonder, "Ponder on current position.", NA)
TEXTS(CmdCreateKEDB, "Create Knowledgeable Engame Database.", NA)
