#include <string>

#include "controller/controller.h"
#include "core/tools.h"
#include "search/search.h"

// perft [depth]: the leaf count of the legal move tree; depth 3 by default.
void Controller::CmdPerft::execute(std::string& arg) {
    const int depth = arg.empty() ? 3 : StringTools::toInt(arg);
    if (depth < 0 || depth > Search::MAX_PERFT_DEPTH)
        throw BadCmdException(
            "Depth must be 0 to " + std::to_string(Search::MAX_PERFT_DEPTH) + ": " + arg, 2);
    owner->search->run_perft(depth);
}
