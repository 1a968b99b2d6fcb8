#pragma once
#include <string>
#include <vector>

#include "board/board.h"
#include "board/move.h"

// Conversions between text and the board's data; all static, never throws.
class Notation {
  public:
    // ---- FEN and EPD ----
    enum OpCodeEnum : int { OPCODE_NONE = 0, OPCODE_AM = 1, OPCODE_BM = 2 };

    // Parses a FEN text (trimmed in place) into a ByteBoard and the scalar fields.
    static bool load_fen(std::string& fen, ByteBoard& bb, int& epSquare, int& halfmoveClock,
                         int& castleRights, int& moveNumber, ColorEnum& side);
    // Sets the board up from an EPD line and collects its id and am/bm moves.
    static bool load_epdline(std::string line, std::string& id, OpCodeEnum& opcode,
                             std::vector<Move>& moves, Board* board);

    // ---- standard algebraic notation ----
    enum SAN_ParseError : int {
        SAN_OK = 0,
        SAN_SYNTAX_ERROR = 1,
        SAN_NOT_POSSIBLE = 2,
        SAN_AMBIGUOUS = 3
    };

    // The one legal move of the ply-0 list that the SAN text names.
    static Move san_to_move(std::string san, SAN_ParseError& error, Board* board);
    // The SAN text of a pseudo-legal move of the current position.
    static std::string move_to_san(const Move& m, Board* board);
};
