#include "core/options.h"

// Placeholder until the configuration file reader lands.
void GlobalGameOptions::readConfig() {}
bool GlobalGameOptions::readVal(const std::string&, std::string& value, IniFileManager&) {
    value.clear();
    return false;
}
int64_t GlobalGameOptions::getDVal(std::string) { return 0; }
