#include "core/teestream.h"

#include <cstdio>
#include <iostream>

TeeStream::TeeStream()
    : std::ostream(nullptr),
      logFile("zelk.log", std::ios::out | std::ios::trunc),
      buf(logFile.rdbuf()) {
    rdbuf(&buf);
}

// A log that fails (full disk, removed folder) must not silence the console:
// its errors are ignored and standard output decides the result.
int TeeBuf::overflow(int c) {
    if (c == EOF) return 0;
    if (toFile) fileBuf->sputc(static_cast<char>(c));
    return std::cout.rdbuf()->sputc(static_cast<char>(c));
}

int TeeBuf::sync() {
    if (toFile) fileBuf->pubsync();
    return std::cout.rdbuf()->pubsync();
}
