#include "controller/controller.h"

// Commands whose subsystems are not built yet.
#define PENDING(Name) \
    void Controller::Name::execute(std::string&) { throw BadCmdException("Not available yet", 0); }

PENDING(CmdOpenPGNDatabase)
PENDING(CmdNextGameFromPGNDB)
PENDING(CmdScanPGNDatabase)
PENDING(CmdPGNMove)
PENDING(CmdCreateBook)
PENDING(CmdRunEPD)
PENDING(CmdTestMO)
