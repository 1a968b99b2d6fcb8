#pragma once
#include <streambuf>

// While it lives, the log stream `out` and standard output write where it says
// (a null target leaves standard output alone); the old buffers come back at its
// end. Front ends and the bench keep the engine's console chatter off their channel.
class ConsoleRedirect {
  public:
    ConsoleRedirect(std::streambuf* outTarget, std::streambuf* coutTarget);
    ~ConsoleRedirect();
    ConsoleRedirect(const ConsoleRedirect&) = delete;
    ConsoleRedirect& operator=(const ConsoleRedirect&) = delete;

    // Standard output as it was (null when it was left alone): a protocol's channel.
    std::streambuf* console() const { return savedCout; }

    // Swallows everything.
    static std::streambuf* nowhere();
    // The log file when logging is on, else nowhere.
    static std::streambuf* logOnly();

  private:
    std::streambuf* savedOut;
    std::streambuf* savedCout;
};
