#pragma once
#include <cstdio>
#include <iostream>
#include <streambuf>

#include "core/teestream.h"

// While the controller runs a line for the front end, its console replies go
// to the log only and its plain status prints nowhere: after the feature line
// the front end must read nothing but protocol and thinking lines. A search
// keeps standard output for its thinking lines.
class LogOnly {
  public:
    explicit LogOnly(bool thinking)
        : saved(
              out.rdbuf(out.toFile() ? static_cast<std::streambuf*>(out.logFile.rdbuf()) : &sink)),
          savedCout(thinking ? nullptr : std::cout.rdbuf(&sink)) {}
    ~LogOnly() {
        out.flush();
        out.rdbuf(saved);
        out.clear();
        if (savedCout) {
            std::cout.rdbuf(savedCout);
            std::cout.clear();
        }
    }
    LogOnly(const LogOnly&) = delete;
    LogOnly& operator=(const LogOnly&) = delete;

  private:
    // Swallows what it is given (the log when logging is off).
    class NullBuf : public std::streambuf {
      protected:
        int overflow(int c) override { return c == EOF ? 0 : c; }
    };
    NullBuf sink;
    std::streambuf* saved;
    std::streambuf* savedCout;
};
