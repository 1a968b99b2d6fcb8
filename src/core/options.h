#pragma once
#include <cstdint>
#include <string>

class IniFileManager;

// The global settings: built-in defaults, overridden once from "zelk.ini".
class GlobalGameOptions {
  public:
    static GlobalGameOptions* getHandle();

    std::string fenDirectory;
    std::string bookDirectory;
    std::string epdDirectory;
    std::string pgnDirectory;
    int64_t hashSize = 20000000;
    int64_t pawnHashSize = 4000000;
    bool useBook = false;
    std::string standardBookName = "std_open.bin";
    int xboardMode = 0;  // 1 XBoard, 2 UCI
    bool logging = true;
    bool ponder = true;
    bool post = true;
    bool resign = true;
    bool loadKEDB = true;
    // What the front end's delay costs per move (ms); clock budgets keep it in reserve.
    int64_t moveOverhead = 20;
    static constexpr int64_t maxMoveOverhead = 5000;

    // Configuration file helpers.
    bool readVal(const std::string& key, std::string& value, IniFileManager& ini);
    static int64_t getDVal(std::string text);
    // Reads a size: digits with an optional sign, or megabytes with an M (a
    // fraction allowed there); false for anything else. Saturates at maxSize.
    static bool parseSize(const std::string& text, int64_t& bytes);
    // Reads a move overhead: whole milliseconds, 0 to maxMoveOverhead.
    static bool parseMilliseconds(const std::string& text, int64_t& ms);
    static constexpr int64_t maxSize = int64_t(1) << 60;

  private:
    GlobalGameOptions();
    void readConfig();  // reads "zelk.ini" and prints the echo lines
};
