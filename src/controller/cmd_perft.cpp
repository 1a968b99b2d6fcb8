#include <string>

#include "controller/controller.h"
#include "core/tools.h"
#include "movegen/perft.h"

// perft [depth]: the leaf count of the legal move tree; depth 3 by default.
void Controller::CmdPerft::execute(std::string& arg) {
    const int depth = arg.empty() ? 3 : StringTools::toInt(arg);
    if (depth < 0 || depth > Perft::MAX_DEPTH)
        throw BadCmdException("Depth must be 0 to " + std::to_string(Perft::MAX_DEPTH) + ": " + arg,
                              2);
    Perft(owner->board).run(depth);
}
