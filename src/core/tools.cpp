/*
 * Small helpers shared by the program: clocks, report figures, date text, console input and string
 * parsing. The clock functions read a system clock and scale it to one integer, and the report
 * helpers turn such counts into readable numbers. Both date functions format what utcNow() returns
 * into a static buffer of their own, so one does not overwrite the other's text. Input goes
 * through the single InputReader for standard input, so userInput() and readLine() see the same
 * unread bytes.
 */
#include "core/tools.h"

#include <sys/time.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "core/inputreader.h"

int64_t time_in_ms() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    // Seconds are widened before the multiplication, which would overflow a 32-bit type.
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

int64_t monotonic_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t monotonic_us() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// A count of 500 in 250000 microseconds gives 2000 per second.
double perSecond(double count, int64_t micros) {
    return micros > 0 ? count * 1e6 / static_cast<double>(micros) : 0.0;
}

double percentOf(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

std::string fixedText(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

static std::tm utcNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

const char* dateString() {
    static char buf[32];
    std::tm tm = utcNow();
    std::snprintf(buf, sizeof buf, "%02i/%02i/%04i", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    return buf;
}

const char* timeDateString() {
    static char buf[48];
    std::tm tm = utcNow();
    std::snprintf(buf, sizeof buf, "%02i%02i%02i%02i%02i%04i", tm.tm_hour, tm.tm_min, tm.tm_sec,
                  tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    return buf;
}

bool userInput() { return InputReader::standardInput().pending(); }

bool readLine(std::string& line) {
    InputReader& in = InputReader::standardInput();
    if (!in.readLine(line)) return false;
    if (in.lastLineSkipped())
        std::cerr << "Input line longer than " << InputReader::MAX_LINE << " bytes skipped"
                  << std::endl;
    return true;
}

namespace StringTools {

static bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string& s) {
    size_t first = 0, last = s.size();
    while (first < last && isBlank(s[first])) ++first;
    while (last > first && isBlank(s[last - 1])) --last;
    return s.substr(first, last - first);
}

// "go  depth 5" gives op "go" and arg "depth 5"; a line that starts with a blank gives an empty
// op. Here op must not be the same string as line, which is read again after op is written.
void splitToOpArg(const std::string& line, std::string& op, std::string& arg) {
    size_t pos = line.find_first_of(" \t");
    if (pos == std::string::npos) {
        op = line;
        arg.clear();
        return;
    }
    op = line.substr(0, pos);
    arg = trim(line.substr(pos + 1));
}

int toInt(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' ||
                            s[i] == '\v' || s[i] == '\f'))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Capping inside the loop keeps the next v * 10 within range however many digits follow.
        // The cap is INT_MAX + 1 so that "-2147483648" still reaches INT_MIN; without the sign,
        // the check below lowers it to INT_MAX.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

}  // namespace StringTools
