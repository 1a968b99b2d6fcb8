/*
 * Swaps the stream buffers of `out` and std::cout on construction and puts them back on
 * destruction, so nested redirects must end in reverse order.
 */
#include "core/console_redirect.h"

#include <iostream>

#include "core/teestream.h"

namespace {

class NullBuf : public std::streambuf {
  protected:
    // Returning anything but eof reports success, so the stream does not go into a failed state.
    int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
};

}  // namespace

ConsoleRedirect::ConsoleRedirect(std::streambuf* outTarget, std::streambuf* coutTarget)
    : savedOut(out.rdbuf(outTarget)),
      savedCout(coutTarget ? std::cout.rdbuf(coutTarget) : nullptr) {}

ConsoleRedirect::~ConsoleRedirect() {
    // Flushed while the target is still attached, so the target must outlive this object.
    out.flush();
    out.rdbuf(savedOut);
    out.clear();
    if (savedCout) {
        std::cout.flush();
        std::cout.rdbuf(savedCout);
        std::cout.clear();
    }
}

std::streambuf* ConsoleRedirect::nowhere() {
    static NullBuf sink;
    return &sink;
}

std::streambuf* ConsoleRedirect::logOnly() {
    return out.toFile() ? static_cast<std::streambuf*>(out.logFile.rdbuf()) : nowhere();
}
