#pragma once
#include <fstream>
#include <istream>
#include <map>
#include <string>

// Reader of an ini-style file: "[Section]" headers and "Key = value" lines,
// ";" starts a comment. Values are stored under "Section.Key".
class IniFileManager {
  public:
    IniFileManager(const std::string& fileName, bool verbose);

    // Reads the whole file; false when it cannot be opened or a line is malformed.
    bool parse();
    // Reads the lines of an open stream the same way.
    bool parseStream(std::istream& in);
    // Reads one line; false on a parse error.
    bool parseLine(std::string line);
    // The value of a full key; false (and an empty value) when it was not stored.
    bool getVarValue(const std::string& key, std::string& value) const;

  private:
    std::map<std::string, std::string> values;
    std::ifstream stream;
    std::string fileName;
    bool verbose;
    std::string section = "default";
};
