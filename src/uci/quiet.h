#pragma once
#include <iostream>
#include <streambuf>

#include "core/teestream.h"

// While it lives, the console output of every other part of the engine (the
// log stream and standard output) goes to the log only (or nowhere with
// logging off), so that the protocol stream carries protocol lines alone.
class QuietOut {
  public:
    QuietOut() : savedOut(out.rdbuf(target())), savedCout(std::cout.rdbuf(target())) {}
    ~QuietOut() {
        out.flush();
        std::cout.flush();
        out.rdbuf(savedOut);
        std::cout.rdbuf(savedCout);
        out.clear();
        std::cout.clear();
    }
    QuietOut(const QuietOut&) = delete;
    QuietOut& operator=(const QuietOut&) = delete;
    // The standard output as it was: the protocol's channel.
    std::streambuf* console() const { return savedCout; }

  private:
    // Swallows everything (logging off).
    class NullBuf : public std::streambuf {
      protected:
        int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
    };
    std::streambuf* target() {
        return out.toFile() ? static_cast<std::streambuf*>(out.logFile.rdbuf()) : &sink;
    }
    NullBuf sink;
    std::streambuf* savedOut;
    std::streambuf* savedCout;
};
