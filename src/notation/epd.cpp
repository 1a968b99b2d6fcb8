/*
 * Splits an EPD line into a position and its operations. The position goes onto the caller's board
 * as a FEN; the rest is read as operations ended by semicolons. The am or bm moves are resolved
 * after that loop and none is played, so each is read against the same set-up position.
 */
#include "core/tools.h"
#include "notation/notation.h"

bool Notation::load_epdline(std::string line, std::string& id, OpCodeEnum& opcode,
                            std::vector<Move>& moves, Board* board) {
    // The position is the text before the fourth blank (searched from index 1).
    size_t pos = 0;
    for (int n = 0; n < 4; ++n) {
        pos = line.find(' ', n == 0 ? 1 : pos + 1);
        if (pos == std::string::npos) return false;
    }
    // The FEN reader takes both counters or neither; "0 1" gives a halfmove clock of 0 and gamePly
    // 0.
    std::string fen = line.substr(0, pos) + " 0 1";
    std::string ops = line.substr(pos + 1);
    if (!board->load_fen(fen)) return false;
    board->gen(0, true);

    id.clear();
    opcode = OPCODE_NONE;
    moves.clear();
    std::string moveText;
    for (;;) {
        ops = StringTools::trim(ops);
        size_t blank = ops.find(' '), semi = ops.find(';');
        if (blank == std::string::npos || semi == std::string::npos) break;
        std::string code = ops.substr(0, blank);
        std::string operand = semi > blank ? ops.substr(blank + 1, semi - blank - 1) : "";
        if (code == "id") {
            id = operand;
        } else if (code == "am" || code == "bm") {
            if (opcode != OPCODE_NONE) return false;
            opcode = code == "am" ? OPCODE_AM : OPCODE_BM;
            moveText = operand;
        }
        // Steps over the semicolon and one blank. For "bm e4;" semi is 5 and the size 6, so ops
        // becomes empty and the loop ends.
        ops = semi + 2 <= ops.size() ? ops.substr(semi + 2) : std::string();
    }

    if (opcode == OPCODE_NONE) return true;
    size_t start = 0;
    for (;;) {
        size_t end = moveText.find(' ', start);
        std::string san = moveText.substr(start, end == std::string::npos ? end : end - start);
        SAN_ParseError err;
        Move m = san_to_move(san, err, board);
        if (err != SAN_OK) return false;
        moves.push_back(m);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}
