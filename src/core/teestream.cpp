#include "core/teestream.h"

#include <cstdio>
#include <iostream>

TeeStream::TeeStream()
    : std::ostream(nullptr),
      logFile("zelk.log", std::ios::out | std::ios::trunc),
      buf(logFile.rdbuf()) {
    rdbuf(&buf);
}

void TeeStream::setToFile(bool on) {
    buf.toFile = on && logFile.is_open();
    // Standard error: standard output may belong to a front end by now.
    if (on && !logFile.is_open())
        std::cerr << "zelk: couldn't write zelk.log, logging is off" << std::endl;
}

void TeeBuf::noteFailure() {
    if (failureNoted) return;
    failureNoted = true;
    std::cerr << "zelk: writing zelk.log failed, the log is incomplete" << std::endl;
}

// A log that fails (full disk, removed folder) must not silence the console:
// standard output decides the result, and the loss is said once.
int TeeBuf::overflow(int c) {
    if (c == EOF) return 0;
    if (toFile && fileBuf->sputc(static_cast<char>(c)) == EOF) noteFailure();
    return std::cout.rdbuf()->sputc(static_cast<char>(c));
}

std::streamsize TeeBuf::xsputn(const char* s, std::streamsize n) {
    if (toFile && fileBuf->sputn(s, n) != n) noteFailure();
    return std::cout.rdbuf()->sputn(s, n);
}

int TeeBuf::sync() {
    if (toFile && fileBuf->pubsync() == -1) noteFailure();
    return std::cout.rdbuf()->pubsync();
}
