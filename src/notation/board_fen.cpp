#include <cstring>
#include <fstream>

#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "eval/phash.h"
#include "notation/notation.h"
#include "search/hash.h"

bool Board::load_fen(std::string& fen) {
    fen = StringTools::trim(fen);
    ByteBoard bb;
    int ep = 0, halfmove = 0, castle = 0, moveNumber = 0;
    ColorEnum side = WHITE;
    if (!Notation::load_fen(fen, bb, ep, halfmove, castle, moveNumber, side)) return false;

    castleRights = castle;
    epSquare = ep;
    halfmoveClock = halfmove;
    gamePly = moveNumber;
    recordBase = gamePly;  // nothing recorded before the set-up belongs to this game
    sideToMove = side;
    whiteCastled = blackCastled = false;
    irreversibleCount = 0;
    z1 = hashTable->z1_value(bb.pieces, bb.colors);
    z2 = hashTable->z2_value(bb.pieces, bb.colors);
    zp1 = pawnHashTable->zp1_value(bb.pieces, bb.colors);
    zp2 = pawnHashTable->zp2_value(bb.pieces, bb.colors);
    hashTable->clear();
    pawnHashTable->clear();
    std::memset(historyTable, 0, sizeof historyTable);
    out << "Setting up FEN position ... ";
    initBitBoardsFromByteBoard(bb);
    initStatsFromBitboards();
    out << "OK." << std::endl;
    return true;
}

bool Board::load_fen_from_file(const std::string& fileName) {
    std::string path = GlobalGameOptions::getHandle()->fenDirectory + fileName;
    out << "Opening " << path << " ... ";
    std::ifstream in(path);
    if (!in) {
        out << "Error!" << std::endl;
        return false;
    }
    out << "OK." << std::endl;
    std::string line;
    std::getline(in, line);
    return load_fen(line);
}
