#pragma once
// Shared by the fuzz targets: a quiet process and a loud failure.
#include <fcntl.h>
#include <unistd.h>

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

}  // namespace fuzz
