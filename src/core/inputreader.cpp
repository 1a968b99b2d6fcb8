/*
 * Splits raw descriptor reads into lines. readLine drains the buffer and calls fill only when it
 * is empty, and pending looks at the same buffer before asking the system, so all reads of one
 * descriptor should go through one reader.
 */
#include "core/inputreader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

InputReader& InputReader::standardInput() {
    static InputReader reader(0);
    return reader;
}

bool InputReader::fill() {
    pos = end = 0;
    if (atEnd) return false;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            end = static_cast<size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        atEnd = true;  // end of input, or an error that no retry mends
        return false;
    }
}

bool InputReader::readLine(std::string& line) {
    line.clear();
    skipped = false;
    bool any = false;
    for (;;) {
        if (pos == end && !fill()) break;
        any = true;
        const char* start = buf + pos;
        const void* nl = std::memchr(start, '\n', end - pos);
        const size_t len = nl ? static_cast<const char*>(nl) - start : end - pos;
        // Once set, skipped must stay part of the test, as a short last piece of an overlong line
        // could fit again.
        if (!skipped && line.size() + len <= MAX_LINE)
            line.append(start, len);
        else
            skipped = true;
        pos += len;
        if (nl) {
            ++pos;
            break;
        }
    }
    if (skipped) line.clear();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

bool InputReader::pending() {
    // End of input counts as pending so that the caller reads and learns of it.
    if (pos < end || atEnd) return true;
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP)) != 0;
}
