#include "controller/controller.h"

// Commands whose subsystems are not built yet.
#define PENDING(Name) \
    void Controller::Name::execute(std::string&) { throw BadCmdException("Not available yet", 0); }
