#include "controller/controller.h"

// Move and set-up commands (placeholders until the notation work lands).
void Controller::CmdMove::execute(std::string&) { throw BadCmdException("Not available yet", 0); }
void Controller::CmdTakeback::execute(std::string&) {
    throw BadCmdException("Not available yet", 0);
}
void Controller::CmdSanMove::execute(std::string&) {
    throw BadCmdException("Not available yet", 0);
}
void Controller::CmdLoadFEN::execute(std::string&) {
    throw BadCmdException("Not available yet", 0);
}
