#pragma once
#include <cstddef>
#include <string>

// A line reader on a file descriptor with a buffer of its own: one system
// call per buffer, not per byte, and the input poll sees what is buffered.
class InputReader {
  public:
    // Lines longer than this are skipped whole (and read as an empty line).
    static constexpr size_t MAX_LINE = size_t(1) << 20;

    explicit InputReader(int descriptor) : fd(descriptor) {}
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    // The reader of standard input that readLine and userInput use.
    static InputReader& standardInput();

    // The next line without its line end and one carriage return before it;
    // false at end of input (a last line without a line end still counts).
    bool readLine(std::string& line);
    // Whether a read would not wait: bytes buffered, or the descriptor
    // readable (a line, part of one, or end of input). Consumes nothing.
    bool pending();
    // Whether the last line read was too long and skipped.
    bool lastLineSkipped() const { return skipped; }

  private:
    bool fill();  // one read into the empty buffer; false at end of input or error

    int fd;
    char buf[65536];
    size_t pos = 0, end = 0;
    bool atEnd = false, skipped = false;
};
