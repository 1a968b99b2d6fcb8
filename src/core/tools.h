#pragma once
#include <cstdint>
#include <string>

// Wall-clock milliseconds since the epoch.
int64_t time_in_ms();
// Milliseconds of a clock that setting the system time does not move (for budgets).
int64_t monotonic_ms();
// The same clock in microseconds (for rates of short runs).
int64_t monotonic_us();
// Figures for reports that stay readable when a run was too short to time or
// counted nothing: count per second over the microseconds, and part in percent
// of whole; 0 instead of inf or nan.
double perSecond(double count, int64_t micros);
double percentOf(double part, double whole);
// The number with the given count of decimals, never in exponent form.
std::string fixedText(double value, int decimals);
// "dd/mm/yyyy" in UTC; a static buffer overwritten by the next call.
const char* dateString();
// "hhmmssddmmyyyy" in UTC; a static buffer overwritten by the next call.
const char* timeDateString();
// Whether input waits on standard input, without waiting: unread bytes in the
// program's own buffer, or the descriptor readable (end of input counts).
bool userInput();
// Reads one line from standard input through the program's buffer; the line
// end and one carriage return before it are not stored. A line longer than
// InputReader::MAX_LINE is skipped (read as empty, with a note on standard
// error). Returns false at end of input.
bool readLine(std::string& line);

namespace StringTools {
// Removes blanks and tabs (only those) at both ends.
std::string trim(const std::string& s);
// First word (up to the first blank or tab) and the trimmed rest.
void splitToOpArg(const std::string& line, std::string& op, std::string& arg);
// Reads a number like the standard atoi, without overflow: leading blanks,
// sign, digits; no digits read as 0; values beyond int saturate.
int toInt(const std::string& s);
}  // namespace StringTools
