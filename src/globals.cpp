// The long-lived objects, defined in one unit so that they are built in
// this order: log stream, board (options, tables, hash tables), controller,
// evaluator, PGN parser, and last the protocol front ends (XBoard, UCI).
#include <iostream>  // the standard streams must exist before the board prints

#include "board/board.h"
#include "controller/controller.h"
#include "core/teestream.h"
#include "eval/eval.h"
#include "notation/pgnparse.h"
#include "uci/uci.h"
#include "xboard/xboard.h"

TeeStream out;
Board Board::board;
Controller Controller::controller;
Eval Eval::evalObject;
PGN_Parser PGN_Parser::singlePGN_Parser;
// An address known before any constructor runs.
PGN_Parser* Controller::pgnParser = &PGN_Parser::singlePGN_Parser;
XBoardInterface XBoardInterface::snglInstance;
UCIInterface UCIInterface::snglInstance;
