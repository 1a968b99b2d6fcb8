#include "core/teestream.h"

#include <cstdio>
#include <iostream>

TeeStream::TeeStream()
    : std::ostream(nullptr),
      logFile("zelk.log", std::ios::out | std::ios::trunc),
      buf(logFile.rdbuf()) {
    rdbuf(&buf);
}

int TeeBuf::overflow(int c) {
    if (toFile) {
        if (c == EOF) return 0;
        if (fileBuf->sputc(static_cast<char>(c)) == EOF) return EOF;
    } else if (c == EOF) {
        return 0;
    }
    return std::cout.rdbuf()->sputc(static_cast<char>(c));
}

int TeeBuf::sync() {
    if (toFile && fileBuf->pubsync() == -1) return -1;
    return std::cout.rdbuf()->pubsync();
}
