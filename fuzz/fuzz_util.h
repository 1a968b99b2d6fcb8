#pragma once
// Shared by the fuzz targets: a quiet process and a loud failure.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/board.h"

namespace fuzz {

// The engine talks a lot; libFuzzer reports on standard error. Standard
// input is empty, so that no prompt (help, bitboard dump) can wait.
inline void quiet() {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) return;
    dup2(null, 1);
    dup2(null, 0);
    close(null);
}

[[noreturn]] inline void failure(const std::string& what, const std::string& input) {
    std::fprintf(stderr, "FUZZ FAILURE: %s\ninput: %s\n", what.c_str(), input.c_str());
    std::abort();
}

// The board must be sound after every step a target takes.
inline void checkBoard(const std::string& input) {
    if (const char* why = Board::board.consistencyError()) failure(why, input);
}

// Calls each(line) for the first maxLines lines of the input, each cut to
// maxLength and without a trailing CR, as the line reader hands them on;
// each returns false to stop.
template <class F>
void forEachLine(const std::string& input, size_t maxLines, size_t maxLength, F each) {
    size_t start = 0;
    for (size_t n = 0; n < maxLines && start <= input.size(); ++n) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        std::string line = input.substr(start, std::min(end - start, maxLength));
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!each(line)) return;
    }
}

}  // namespace fuzz
