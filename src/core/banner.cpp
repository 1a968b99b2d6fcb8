/*
 * Prints the start banner and the result line of a game, both through the shared stream `out`. The
 * result is chosen from the status bits by a fixed precedence: cancelled, resigned, drawn, then
 * won.
 */
#include "core/banner.h"

#include <iostream>

#include "controller/controller.h"
#include "core/teestream.h"

void title() {
    out << "#   ////////   ///////   //        //   //" << std::endl
        << "#       //    //        //        //  //" << std::endl
        << "#     //     /////     //        ////" << std::endl
        << "#  ////////  ///////   ///////   //  //" << std::endl
        << "#" << std::endl
        << "# ZELK - a chess engine for the console and XBoard/WinBoard" << std::endl
        << "# " << std::endl
        << "# VERSION: 0.19" << std::endl
        << "#" << std::endl
        << "#" << std::endl;
}

void dumpStatus(int status) {
    if (status & Controller::GAMOV) out << "GAME OVER  ";
    // REM comes before WWON because a drawn game may carry both: 0x01C prints GAME OVER and REMIS.
    if (status & Controller::CNCLD)
        out << "GAME CANCELED";
    else if (status & Controller::RESIGN)
        out << ((status & Controller::WTM) ? "BLACK RESIGNS" : "WHITE RESIGNS");
    else if (status & Controller::REM)
        out << "REMIS  ";
    else if (status & Controller::WWON)
        out << "WHITE WON  ";
    else
        out << "BLACK WON  ";
    out << std::endl;
}
