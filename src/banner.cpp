/*
 * Writes the start banner to out: a logo, the version from ZELK_VERSION and a hint on two
 * commands. Each line, the blank ones too, begins with '#', like the messages of the table setup.
 */
#include "banner.h"

#include <iostream>

#include "core/teestream.h"
#include "core/version.h"

void title() {
    out << "#   ////////   ///////   //        //   //" << std::endl
        << "#       //    //        //        //  //" << std::endl
        << "#     //     /////     //        ////" << std::endl
        << "#  ////////  ///////   ///////   //  //" << std::endl
        << "#" << std::endl
        << "# ZELK - a chess engine for the console and XBoard/WinBoard" << std::endl
        << "# " << std::endl
        << "# VERSION: " << ZELK_VERSION << std::endl
        << "#" << std::endl
        << "# Type \"help\" for the commands, \"quit\" to leave." << std::endl
        << "#" << std::endl;
}
