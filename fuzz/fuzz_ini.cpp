// zelk.ini text: the reader and the size values it holds.
#include <cstdint>
#include <sstream>
#include <string>

#include "core/inifile.h"
#include "core/options.h"
#include "fuzz_util.h"

// Feeds the input to the ini reader twice, first as a whole stream and then line by line into the
// same object. Sizes that the parser accepts must lie within maxSize in either direction.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream text(input);
    IniFileManager ini("fuzz.ini", true);
    ini.parseStream(text);
    for (const char* key : {"Hash.Size", "PawnHash.Size", "default.Size",
                            "Directories.Fen_Directory", "General.Logging"}) {
        std::string v;
        // Most inputs lack these keys, and a missing one is no failure.
        if (!ini.getVarValue(key, v)) continue;
        int64_t bytes = 0;
        if (GlobalGameOptions::parseSize(v, bytes) &&
            (bytes > GlobalGameOptions::maxSize || bytes < -GlobalGameOptions::maxSize))
            fuzz::failure("size out of range: " + v, input);
    }
    // Every line on its own as well, the size reader on the raw text.
    std::istringstream lines(input);
    // Needs a stream of its own, because parseStream has already read from the first.
    for (std::string line; std::getline(lines, line);) {
        ini.parseLine(line);
        int64_t bytes = 0;
        GlobalGameOptions::parseSize(line, bytes);
        // getDVal is called only for lines that end in the megabyte suffix.
        if (!line.empty() && (line.back() == 'M' || line.back() == 'm'))
            GlobalGameOptions::getDVal(line);
    }
    return 0;
}
