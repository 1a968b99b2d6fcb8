// The PGN parser: recursive descent with one token of lookahead.
#include "notation/pgnparse.h"

#include <cstdlib>
#include <iostream>

#include "board/board.h"
#include "core/tools.h"
#include "notation/notation.h"

// Result text mapped to the letters that movetext_section compares with the token text.
std::map<std::string, std::string> PGN_Parser::gameTerminationMarks;

void PGN_Parser::initGameTerminationMarks() {
    if (!gameTerminationMarks.empty()) return;
    gameTerminationMarks["1-0"] = "W";
    gameTerminationMarks["0-1"] = "B";
    gameTerminationMarks["1/2-1/2"] = "R";
}

// Parsing plays the moves on the shared global board, so reading a game replaces the position that
// was there.
PGN_Parser::PGN_Parser() : board(&Board::board) {}

PGN_Parser::~PGN_Parser() {
    if (pgnFile.is_open()) pgnFile.close();
    if (logOn && errorLog.is_open()) errorLog.close();
}

// Must succeed before findfirst, findnext or end_of_pgn_db, which otherwise end the program. A
// null path turns logging off; a log that cannot be opened leaves the parser unusable, even if an
// earlier create had succeeded.
bool PGN_Parser::create(const char* logPath) {
    initGameTerminationMarks();
    if (logPath) {
        if (errorLog.is_open()) errorLog.close();
        errorLog.clear();
        errorLog.open(logPath, std::ios::out | std::ios::trunc);
        logOn = true;
        if (!errorLog.is_open()) {
            logOn = false;
            created = false;
            return false;
        }
    } else {
        logOn = false;
    }
    created = true;
    return true;
}

void PGN_Parser::requireCreated() const {
    if (created) return;
    std::cout << "ERROR IN PGNPARSE: use create first." << std::endl;
    std::exit(1);
}

// Opens the file and parses its first game at once. Exceptions carry 3 for a missing file or no
// further game, 1 for broken structure or a rejected FEN tag, and 2 for a move that cannot be
// resolved.
void PGN_Parser::findfirst(const char* path) {
    requireCreated();
    if (pgnFile.is_open()) pgnFile.close();
    pgnFile.clear();
    input = nullptr;
    // Characters pushed back or still buffered from the previous file must not be read as part of
    // this one.
    nPushedBack = 0;
    bufPos = bufEnd = 0;
    lastGameFailed = false;
    pgnFile.open(path, std::ios::in | std::ios::binary);
    if (!pgnFile.is_open()) {
        pgnFile.clear();
        isFileOpen = false;
        lookahead = Token();
        throw ParseErrorException("File not found.", 3);
    }
    input = pgnFile.rdbuf();
    isFileOpen = true;
    lineno = 1;
    lookahead = Token();
    skipByteOrderMark();
    getNextToken();
    parseGame();
}

// Relies on the lookahead already being the first token of the next game, which a completed parse
// leaves behind.
void PGN_Parser::findnext() {
    requireCreated();
    if (!isFileOpen) throw ParseErrorException("No PGN file open.", 3);
    if (lastGameFailed) skipBrokenGame();
    if (lookahead.id == END_OF_FILE) throw ParseErrorException("No more games in database.", 3);
    parseGame();
}

// Not a pure query: after a failed game it first reads past the remainder, since the lookahead
// still stands inside that game. The skip resets the flag, so a following findnext does not skip a
// second game.
bool PGN_Parser::end_of_pgn_db() {
    requireCreated();
    if (lastGameFailed) skipBrokenGame();
    return lookahead.id == END_OF_FILE;
}

void PGN_Parser::parseGame() {
    // The log is flushed once a game, not once a line: it is written for every move.
    lastGameFailed = true;
    // The flag was set beforehand and is cleared only on normal return, so an exception leaves it
    // set for the next call to recover.
    try {
        pgn_game();
    } catch (const ParseErrorException&) {
        if (logging()) errorLog.flush();
        throw;
    }
    if (logging()) errorLog.flush();
    lastGameFailed = false;
}

void PGN_Parser::skipBrokenGame() {
    // Up to and including the failed game's termination; a tag section met on the way
    // belongs to the next game (the failed one had no termination).
    lastGameFailed = false;
    for (;;) {
        switch (lookahead.id) {
            case END_OF_FILE:
            case LEFT_BRACKET:
                return;
            case GAME_TERMINATION:
            case ASTERISK:
                // Consuming the termination makes the next game's first token the lookahead.
                getNextToken();
                return;
            default:
                getNextToken();
        }
    }
}

// Advances only on success. On a mismatch the unexpected token stays in the lookahead, where
// tagpair and skipBrokenGame resume from it.
void PGN_Parser::match(TokenID expected) {
    if (lookahead.id == expected) {
        getNextToken();
        return;
    }
    if (logging()) {
        errorLog << "PARSE-FEHLER" << '\n';
        errorLog << "tokid     = " << static_cast<int>(expected) << '\n';
        errorLog << "lineno    = " << lineno << '\n';
        errorLog << "lookahead = " << lookahead.dumpToString() << '\n';
    }
    throw ParseErrorException("No match.", 1);
}

void PGN_Parser::dumpTagList() {
    if (!errorLog.is_open()) return;
    const std::string dashes(36, '-');
    errorLog << dashes << '\n' << "             taglist" << '\n' << dashes << "\n\n";
    for (const auto& [name, value] : tagList) errorLog << '[' << name << " ---> " << value << "]\n";
}

void PGN_Parser::pgn_game() {
    // Cleared first, so a game that fails midway shows only its own tags and moves, never those of
    // the game before.
    tagList.clear();
    moveList.clear();
    tagpair_section();
    if (logging()) dumpTagList();
    movetext_section();
}

void PGN_Parser::tagpair_section() {
    while (lookahead.id == LEFT_BRACKET) tagpair();
}

void PGN_Parser::tagpair() {
    std::string name, value;
    try {
        match(LEFT_BRACKET);
        // The text has to be copied before match, which replaces the lookahead with the next
        // token.
        name = lookahead.text;
        match(SYMBOL);
        value = lookahead.text;
        match(STRING);
        match(RIGHT_BRACKET);
    } catch (const ParseErrorException& e) {
        if (logging()) {
            errorLog << "-> WARNING: Couldn\xB4t read tagpair in line " << lineno << '\n';
            errorLog << "-> SKIPPING" << '\n';
        }
        // One malformed tag does not fail the game: reading resumes after the closing bracket.
        // Only the end of the file passes the error on.
        while (lookahead.id != RIGHT_BRACKET) {
            if (lookahead.id == END_OF_FILE) throw e;
            getNextToken();
        }
        getNextToken();
    }
    // When a name occurs twice, the later value wins.
    tagList[name] = value;
}

void PGN_Parser::movetext_section() {
    auto fen = tagList.find("FEN");
    if (fen != tagList.end()) {
        // A rejected set-up must not leave the moves to be read against another position.
        std::string text = fen->second;
        // load_fen trims its argument in place, so it gets a copy and the stored tag stays as
        // read.
        if (!board->load_fen(text)) throw ParseErrorException("Illegal FEN position in tag.", 1);
    } else {
        board->initialize();
    }
    // san_to_move looks moves up in the ply-0 list, so the list must exist before the first move;
    // san_move renews it after each one.
    board->gen(0, true);
    move_text();

    std::string result;
    bool asterisk = lookahead.id == ASTERISK;
    if (asterisk) {
        resultCode = 3;
        result = "*";
    } else {
        // W, B and R give result codes 0, 1 and 2, and an asterisk 3. Any other text leaves
        // resultCode unchanged.
        result = lookahead.text;
        if (result == "W")
            resultCode = 0;
        else if (result == "B")
            resultCode = 1;
        else if (result == "R")
            resultCode = 2;
    }
    if (logging()) errorLog << "====> RESULT " << result << '\n';
    match(asterisk ? ASTERISK : GAME_TERMINATION);
}

// Each round takes an optional move number, one move, its NAGs and then its variations. A number
// must be followed by a move, as san_move runs either way.
void PGN_Parser::move_text() {
    while (lookahead.id == INTEGER || lookahead.id == SYMBOL) {
        if (lookahead.id == INTEGER) movenumber_indication();
        san_move();
        while (lookahead.id == NAG) getNextToken();
        if (lookahead.id == LEFT_PAREN) rav();
    }
}

void PGN_Parser::movenumber_indication() {
    int number = StringTools::toInt(lookahead.text);
    // Two plies share a number: gamePly 4 and 5 both give 3. A mismatch is only logged, because
    // the moves themselves decide how the game is read.
    if (number != static_cast<int>(static_cast<unsigned>(board->gamePly) / 2 + 1) && logging())
        errorLog << "-> Wrong move number indication." << '\n';
    match(INTEGER);
    while (lookahead.id == PERIOD) match(PERIOD);
}

void PGN_Parser::san_move() {
    Notation::SAN_ParseError error;
    Move m = Notation::san_to_move(lookahead.text, error, board);
    if (logging())
        errorLog << "MOVE NO#: " << board->gamePly << "     " << m.toString()
                 << "               [lineno=" << lineno << "]" << '\n';
    switch (error) {
        case Notation::SAN_OK:
            // The move is played before the list is regenerated, so the next SAN text is resolved
            // in the new position. Nothing is taken back, and the board ends on the last move
            // read.
            board->makemove(m);
            moveList.push_back(m);
            board->gen(0, true);
            match(SYMBOL);
            return;
        case Notation::SAN_SYNTAX_ERROR:
            throw ParseErrorException("Syntax Error in SAN-Move.", 2);
        case Notation::SAN_NOT_POSSIBLE:
            throw ParseErrorException("SAN-Move not possible.", 2);
        case Notation::SAN_AMBIGUOUS:
            throw ParseErrorException("Move is ambiguous.", 2);
    }
    throw ParseErrorException("SAN-Move error.", 2);
}

// Handles several variations in a row after one move. None of them touches the board or moveList.
void PGN_Parser::rav() {
    do {
        match(LEFT_PAREN);
        rav_dummy();
        match(RIGHT_PAREN);
    } while (lookahead.id == LEFT_PAREN);
}

void PGN_Parser::rav_dummy() {
    // Nested variations are counted rather than recursed into, so no depth of
    // nesting can exhaust the stack; their moves are never read.
    int depth = 0;
    // Starts after the opening parenthesis and stops on its partner, which rav then matches. For
    // "( a ( b ) c )" depth goes 0, 1, 0 and the last parenthesis ends the loop; at depth 0 the
    // condition stops before the decrement, so depth never turns negative.
    while (depth > 0 || lookahead.id != RIGHT_PAREN) {
        if (lookahead.id == END_OF_FILE)
            throw ParseErrorException("Unexpected end of file in RAV.", 1);
        if (lookahead.id == LEFT_PAREN) ++depth;
        if (lookahead.id == RIGHT_PAREN) --depth;
        getNextToken();
    }
}
