#include "core/inifile.h"

#include <iostream>

#include "core/tools.h"

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
// ASCII only: bytes of other encodings are neither letters nor digits.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isKeyChar(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '_'; }
}  // namespace

IniFileManager::IniFileManager(const std::string& name, bool verb)
    : fileName(name), verbose(verb) {}

bool IniFileManager::parse() {
    stream.open(fileName);
    if (!stream.is_open()) return false;
    const bool ok = parseStream(stream);
    stream.close();
    return ok;
}

bool IniFileManager::parseStream(std::istream& in) {
    section = "default";
    bool ok = true;
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        // A file edited with CR LF line ends reads the same as one with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Editors that save UTF-8 may put a byte-order mark in front.
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (!parseLine(line)) {
            if (verbose) std::cout << "WARNING: PARSE ERROR IN LINE " << number << std::endl;
            ok = false;
        }
    }
    // A read error (a directory by that name, a failing disk) is no clean read.
    if (in.bad()) ok = false;
    return ok;
}

bool IniFileManager::parseLine(std::string line) {
    size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    line.erase(0, i);
    if (line.empty() || line[0] == ';') return true;
    size_t semi = line.find(';');
    if (semi != std::string::npos) line.erase(semi);

    if (line[0] == '[') {
        size_t close = line.find(']', 1);
        if (close == std::string::npos || close == 1) return false;
        section = line.substr(1, close - 1);
        return true;
    }

    if (!isLetter(line[0])) return false;
    size_t end = 1;
    while (end < line.size() && isKeyChar(line[end])) ++end;
    std::string key = line.substr(0, end);
    while (end < line.size() && isBlank(line[end])) ++end;
    if (end >= line.size() || line[end] != '=') return false;

    std::string value = StringTools::trim(line.substr(end + 1));
    if (value.empty()) value.assign(1, ' ');
    values[section + "." + key] = value;
    return true;
}

bool IniFileManager::getVarValue(const std::string& key, std::string& value) const {
    auto it = values.find(key);
    if (it == values.end()) {
        value.clear();
        return false;
    }
    value = it->second;
    return true;
}
