#include "controller/controller.h"

// perft (placeholder until the move machinery lands).
void Controller::CmdPerft::execute(std::string&) { throw BadCmdException("Not available yet", 0); }
