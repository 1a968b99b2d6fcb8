#include "controller/controller.h"

// The debug command (placeholder until the evaluation work lands).
void Controller::CmdDebugCommand::execute(std::string&) {
    throw BadCmdException("Not available yet", 0);
}
