#pragma once
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "board/move.h"

class Board;

// Kinds of PGN tokens; the values are the numbers the error log prints.
enum TokenID : int {
    STRING = 0,
    INTEGER = 1,
    PERIOD = 2,
    ASTERISK = 3,
    LEFT_BRACKET = 4,
    RIGHT_BRACKET = 5,
    LEFT_PAREN = 6,
    RIGHT_PAREN = 7,
    LEFT_ANGLE = 8,
    RIGHT_ANGLE = 9,
    NAG = 10,
    SYMBOL = 11,
    GAME_TERMINATION = 12,
    END_OF_FILE = 13,
    UNKNOWN_TOKEN = 14
};

// One token: its kind and, for the kinds that carry one, its text.
class Token {
  public:
    std::string text;
    TokenID id = END_OF_FILE;
    // The name of the kind as the error log prints it.
    std::string dumpToString() const;
};

// A game that cannot be read: code 1 grammar, 2 move, 3 file or database state.
class ParseErrorException {
  public:
    ParseErrorException(std::string msg, int c) : message(std::move(msg)), code(c) {}
    std::string message;
    int code;
};

// Reads a PGN file game by game, playing each main line on the global board.
class PGN_Parser {
  public:
    static PGN_Parser singlePGN_Parser;
    // "1-0" -> "W", "0-1" -> "B", "1/2-1/2" -> "R".
    static std::map<std::string, std::string> gameTerminationMarks;
    static void initGameTerminationMarks();

    PGN_Parser();
    ~PGN_Parser();
    PGN_Parser(const PGN_Parser&) = delete;
    PGN_Parser& operator=(const PGN_Parser&) = delete;

    // ---- database ----
    // Opens the error log (a path) or switches logging off (null); false when the log cannot
    // be written.
    bool create(const char* logPath);
    // Opens a PGN file and parses its first game; throws ParseErrorException.
    void findfirst(const char* path);
    // Parses the next game; after a failed game it first skips to that game's end.
    void findnext();
    // Whether no further game can follow.
    bool end_of_pgn_db();
    // Whether a PGN file is open.
    bool fileOpen() const { return isFileOpen; }

    // ---- the last game read ----
    std::map<std::string, std::string> tagList;
    std::vector<Move> moveList;
    int resultCode = 3;  // 0 "1-0", 1 "0-1", 2 "1/2-1/2", 3 "*"
    // Writes the tag list to the error log.
    void dumpTagList();
    // The line number the tokenizer has reached.
    int lineNumber() const { return lineno; }

  private:
    // ---- grammar ----
    void pgn_game();
    void tagpair_section();
    void tagpair();
    void movetext_section();
    void move_text();
    void movenumber_indication();
    void san_move();
    void rav();
    void rav_dummy();
    void match(TokenID expected);
    // Parses one game; remembers a failure so that findnext can resynchronise.
    void parseGame();
    // Skips the rest of a game that failed.
    void skipBrokenGame();

    // ---- tokenizer ----
    void getNextToken();
    int readChar() {
        int c;
        if (nPushedBack > 0)
            c = pushedBack[--nPushedBack];
        else if (bufPos < bufEnd || refill())
            c = static_cast<unsigned char>(buffer[bufPos++]);
        else
            return EOF;
        if (c == '\n') ++lineno;
        return c;
    }
    // Reads the next block of the file; false at its end.
    bool refill();
    // Skips everything up to and including `end`; false when the file ends first.
    bool skipPast(char end);
    void unreadChar(int c);
    void skipByteOrderMark();
    // Continues a symbol or number while the characters belong to it.
    void collect(std::string& text, bool slash);

    void requireCreated() const;
    bool logging() const { return logOn && errorLog.is_open(); }

    Token lookahead;
    int lineno = 1;
    std::ifstream pgnFile;
    std::streambuf* input = nullptr;
    static constexpr int BUFFER_SIZE = 1 << 16;
    char buffer[BUFFER_SIZE];
    int bufPos = 0, bufEnd = 0;
    int pushedBack[4] = {};
    int nPushedBack = 0;
    Board* board;
    std::ofstream errorLog;
    bool logOn = false;
    bool created = false;
    bool isFileOpen = false;
    bool lastGameFailed = false;
};
