#pragma once
#include <fstream>
#include <ostream>
#include <streambuf>

// Stream buffer without a buffer area of its own: every character goes to
// the log file (when enabled) and then to standard output.
class TeeBuf : public std::streambuf {
  public:
    explicit TeeBuf(std::streambuf* file) : fileBuf(file) {}
    std::streambuf* fileBuf;
    bool toFile = false;
    // Says once, on standard error, that the log lost lines (a full disk).
    void noteFailure();

  protected:
    int overflow(int c) override;
    // A run of characters in one piece each way (write, a long line).
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    bool failureNoted = false;
};

// The console stream: standard output mirrored into "zelk.log".
class TeeStream : public std::ostream {
  public:
    TeeStream();
    std::ofstream logFile;  // lines meant for the log only go straight here
    TeeBuf buf;
    // Mirroring needs a log file that could be opened; without one the
    // console still gets everything, and standard error says why.
    void setToFile(bool on);
    bool toFile() const { return buf.toFile; }
};

extern TeeStream out;
