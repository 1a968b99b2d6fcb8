#include "banner.h"

#include <iostream>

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
