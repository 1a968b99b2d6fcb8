#include "notation/notation.h"

// Placeholders until the SAN reader and writer land.
Move Notation::san_to_move(std::string, SAN_ParseError& error, Board*) {
    error = SAN_SYNTAX_ERROR;
    return Move();
}
std::string Notation::move_to_san(const Move&, Board*) { return "ILLEGAL"; }
