// Reading "zelk.ini" into the options record at start-up.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "core/inifile.h"
#include "core/options.h"
#include "core/tools.h"

namespace {

const char* const iniName = "zelk.ini";

bool isOn(const std::string& v) { return v == "on" || v == "ON" || v == "On"; }

// An assignment without a value is stored as one blank; for a directory that
// means no directory rather than a blank put in front of every file name.
std::string directoryOf(const std::string& v) { return v == " " ? std::string() : v; }

void echo(const char* label, const std::string& value) { std::cout << label << value << std::endl; }
void echo(const char* label, int64_t value) { std::cout << label << value << std::endl; }

// A size in bytes, or in megabytes with a trailing M; anything else, and a
// negative size, is refused.
void readSize(GlobalGameOptions& o, const std::string& key, int64_t& field, IniFileManager& ini) {
    std::string v;
    if (!o.readVal(key, v, ini)) return;
    int64_t bytes;
    if (!GlobalGameOptions::parseSize(v, bytes) || bytes < 0)
        std::cout << "ILLEGAL VALUE FOR '" << key << "' - USING DEFAULT" << std::endl;
    else
        field = bytes;
}

}  // namespace

void GlobalGameOptions::readConfig() {
    std::cout << "Loading data from " << iniName << " ..." << std::endl;
    IniFileManager ini(iniName, true);
    // The file is optional: without one, a single note instead of an error
    // line for every key.
    std::error_code ec;
    missingIni = !std::filesystem::exists(iniName, ec) && !ec;
    if (missingIni)
        std::cout << "No " << iniName << " here: the defaults apply" << std::endl;
    else if (!ini.parse())
        std::cout << "ERROR IN " << iniName << std::endl;

    std::string v;
    if (readVal("Directories.Fen_Directory", v, ini)) fenDirectory = directoryOf(v);
    echo("Directories.Fen_Directory  = ", fenDirectory);
    if (readVal("Directories.Pgn_Directory", v, ini)) pgnDirectory = directoryOf(v);
    echo("Directories.Pgn_Directory  = ", pgnDirectory);
    if (readVal("Directories.Book_Directory", v, ini)) bookDirectory = directoryOf(v);
    echo("Directories.Book_Directory = ", bookDirectory);
    if (readVal("Directories.Epd_Directory", v, ini)) epdDirectory = directoryOf(v);
    echo("Directories.Epd_Directory  = ", epdDirectory);
    if (readVal("Book.Use_Book", v, ini)) useBook = v == "true" || v == "1";
    echo("Book.Use_Book              = ", useBook);
    if (readVal("Book.Standard_Book_Name", v, ini)) standardBookName = v;
    echo("Book.Standard_Book_Name    = ", standardBookName);
    if (readVal("General.Logging", v, ini)) logging = isOn(v);
    echo("General.Logging            = ", logging);
    if (readVal("General.Resign", v, ini)) resign = isOn(v);
    echo("General.Resign             = ", resign);
    // Not one of the original keys: said only when the file sets it.
    if (ini.getVarValue("General.Move_Overhead", v)) {
        int64_t ms;
        if (!parseMilliseconds(v, ms))
            std::cout << "ILLEGAL VALUE FOR 'General.Move_Overhead' - USING DEFAULT" << std::endl;
        else
            moveOverhead = ms;
        echo("General.Move_Overhead      = ", moveOverhead);
    }
    readSize(*this, "Hash.Size", hashSize, ini);
    echo("Hash.Size                  = ", hashSize);
    readSize(*this, "PawnHash.Size", pawnHashSize, ini);
    echo("PawnHash.Size              = ", pawnHashSize);
    // Only a file that names it hears of it: the classic start-up stays as it was.
    if (ini.getVarValue("Search.Classic", v)) {
        if (v == "true" || v == "1" || isOn(v))
            Features::setClassic(true);
        else if (v == "false" || v == "0" || v == "off" || v == "OFF" || v == "Off")
            Features::setClassic(false);
        else
            std::cout << "ILLEGAL VALUE FOR 'Search.Classic' - USING DEFAULT" << std::endl;
        echo("Search.Classic             = ", Features::classic());
    }
    // Single features after that, in the letters of "sset": "c+l+" is classic with LMR.
    if (ini.getVarValue("Search.Features", v)) {
        if (!Features::apply(v))
            std::cout << "ILLEGAL VALUE FOR 'Search.Features' - USING DEFAULT" << std::endl;
        std::string letters;
        for (int i = 0; i < Features::COUNT; ++i)
            if (Features::on[i]) letters += Features::table[i].letter;
        echo("Search.Features            = ", letters.empty() ? std::string("(classic)") : letters);
    }
}

bool GlobalGameOptions::readVal(const std::string& key, std::string& value, IniFileManager& ini) {
    if (ini.getVarValue(key, value)) return true;
    if (missingIni) return false;
    std::cout << "COULDN'T READ " << key << " - USING DEFAULT" << std::endl;
    return false;
}

bool GlobalGameOptions::parseMilliseconds(const std::string& text, int64_t& ms) {
    if (text.empty() || text.size() > 9) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > maxMoveOverhead) return false;
    ms = v;
    return true;
}

bool GlobalGameOptions::parseSize(const std::string& text, int64_t& bytes) {
    // Sign, digits, and only with the megabyte letter a fraction: 1048576, 32M, 1.5M.
    size_t i = 0, n = text.size();
    const bool mega = n > 0 && (text[n - 1] == 'M' || text[n - 1] == 'm');
    if (mega) --n;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
    if (mega && i < n && text[i] == '.')
        for (++i; i < n && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
    if (digits == 0 || i != n) return false;
    if (mega) {
        bytes = getDVal(text);
        return true;
    }
    // Plain bytes beyond any memory saturate instead of overflowing.
    const bool negative = text[0] == '-';
    int64_t v = 0;
    for (size_t k = text[0] == '+' || negative ? 1 : 0; k < n; ++k)
        v = v > maxSize / 10 ? maxSize : std::min<int64_t>(maxSize, v * 10 + (text[k] - '0'));
    bytes = negative ? -v : v;
    return true;
}

int64_t GlobalGameOptions::getDVal(std::string text) {
    if (!text.empty()) text.pop_back();  // the megabyte letter
    std::string whole = text, digits;
    size_t dot = text.find('.');
    if (dot != std::string::npos) {
        whole = text.substr(0, dot);
        digits = text.substr(dot + 1);
    }
    double fraction = 0, scale = 0.1;
    for (size_t i = 0; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        fraction += (digits[i] - '0') * scale;
        scale /= 10;
    }
    // The fraction follows the sign of the whole part, so -0.5M stays negative.
    size_t first = whole.find_first_not_of(" \t\n\r\v\f");
    bool negative = first != std::string::npos && whole[first] == '-';
    double mb = StringTools::toInt(whole) + (negative ? -fraction : fraction);
    const double b = mb * 1024 * 1024, limit = static_cast<double>(maxSize);
    return b >= limit ? maxSize : b <= -limit ? -maxSize : static_cast<int64_t>(b);
}
