#include "core/options.h"

GlobalGameOptions* GlobalGameOptions::getHandle() {
    static GlobalGameOptions ggo;
    return &ggo;
}

GlobalGameOptions::GlobalGameOptions() { readConfig(); }
