/*
 * Checks the string helpers, the date texts, the input poll and the line reader. The input tests
 * put a pipe in place of descriptor 0 or hand one to an InputReader directly, so they decide
 * exactly which bytes are waiting and when the input ends. Those that replace descriptor 0 put the
 * saved one back, because it belongs to the whole process.
 */
#include "core/tools.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StringToolsTest, TrimOnlyBlanksAndTabs) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"", ""},
                   {" \t \t", ""},
                   {"\tgo \t", "go"},
                   {"go\r", "go\r"},
                   {"  a b  ", "a b"},
                   {"\nx\n", "\nx\n"}})
        EXPECT_EQ(StringTools::trim(c.in), c.out) << '"' << c.in << '"';
}

// The line is cut at its first blank or tab, and the run of separators there is dropped. A leading
// blank therefore gives an empty op, as " new" shows.
TEST(StringToolsTest, SplitToOpArg) {
    struct Case {
        const char* line;
        const char* op;
        const char* arg;
    };
    for (Case c : {Case{"level 40 5:00 0", "level", "40 5:00 0"},
                   {"go", "go", ""},
                   {"sb\t  8/8 w", "sb", "8/8 w"},
                   {" new", "", "new"}}) {
        std::string op = "?", arg = "?";
        StringTools::splitToOpArg(c.line, op, arg);
        EXPECT_EQ(op, c.op) << c.line;
        EXPECT_EQ(arg, c.arg) << c.line;
    }
}

TEST(StringToolsTest, ToIntReadsLikeAtoiWithoutOverflow) {
    struct Case {
        const char* in;
        int v;
    };
    // Out-of-range numbers stop at the limits of int. The lowest one is written as -2147483647 - 1
    // because 2147483648 itself does not fit an int.
    for (Case c : {Case{"42", 42},
                   {"  -7x", -7},
                   {"+3", 3},
                   {"abc", 0},
                   {"", 0},
                   {"99999999999999999999", 2147483647},
                   {"-99999999999999999999", -2147483647 - 1}})
        EXPECT_EQ(StringTools::toInt(c.in), c.v) << c.in;
}

TEST(ToolsTest, DateTexts) {
    std::string date = dateString();
    ASSERT_EQ(date.size(), 10u);
    EXPECT_EQ(date[2], '/');
    EXPECT_EQ(date[5], '/');
    std::string stamp = timeDateString();
    ASSERT_EQ(stamp.size(), 14u);
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(stamp.substr(8, 2), date.substr(3, 2));  // month and year agree
    EXPECT_EQ(stamp.substr(10, 4), date.substr(6, 4));
    // A clock that returned seconds would be about a thousand times too small to pass.
    EXPECT_GT(time_in_ms(), 1700000000000LL);
}

}  // namespace

#include <unistd.h>

namespace {

TEST(ToolsTest, UserInputPollsWithoutConsuming) {
    int saved = dup(0), fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(dup2(fds[0], 0), 0);
    // The pipe is empty but its write end is open, so there is neither data nor end of input.
    EXPECT_FALSE(userInput());
    ASSERT_EQ(write(fds[1], "go\n", 3), 3);
    EXPECT_TRUE(userInput());
    EXPECT_TRUE(userInput());  // still waiting: the poll reads nothing
    char buf[4] = {};
    // Reads the descriptor directly: the three bytes are still there only if both polls left them
    // alone.
    EXPECT_EQ(read(0, buf, 3), 3);
    EXPECT_FALSE(userInput());
    close(fds[1]);
    EXPECT_TRUE(userInput());  // end of input counts as input
    dup2(saved, 0);
    close(saved);
    close(fds[0]);
}

}  // namespace

#include "core/inputreader.h"

namespace {

// A pipe that stands in for standard input while the test runs.
class StdinPipe {
  public:
    StdinPipe() : saved(dup(0)) {
        EXPECT_EQ(pipe(fds), 0);
        dup2(fds[0], 0);
    }
    ~StdinPipe() {
        dup2(saved, 0);
        close(saved);
        close(fds[0]);
        // close_writer() sets the descriptor to -1, so it is not closed a second time here.
        if (fds[1] >= 0) close(fds[1]);
    }
    void write(const std::string& s) {
        // The :: is needed because the member's own name hides the system call. A failed ASSERT
        // leaves only this helper, not the test that called it.
        ASSERT_EQ(::write(fds[1], s.data(), s.size()), ssize_t(s.size()));
    }
    void close_writer() {
        close(fds[1]);
        fds[1] = -1;
    }

  private:
    int saved, fds[2];
};

TEST(InputReaderTest, LinesWithoutLineEndsAndOneCarriageReturn) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Short enough for the pipe to hold, so it can be written in full before anything is read. Of
    // the two CRs after "undo" only the one next to the line end is removed.
    const std::string text = "d\r\nundo\r\r\n\nm e2e4\r\nlast";
    ASSERT_EQ(write(fds[1], text.data(), text.size()), ssize_t(text.size()));
    close(fds[1]);
    InputReader in(fds[0]);
    std::string line;
    for (const char* want : {"d", "undo\r", "", "m e2e4", "last"}) {
        ASSERT_TRUE(in.readLine(line));
        EXPECT_EQ(line, want);
    }
    EXPECT_FALSE(in.readLine(line));
    EXPECT_TRUE(in.pending());  // end of input counts as waiting input
    EXPECT_FALSE(in.readLine(line));
    close(fds[0]);
}

TEST(InputReaderTest, OverlongLinesAreSkippedWhole) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    InputReader in(fds[0]);
    // Written from a second thread of control: the pipe holds far less.
    if (fork() == 0) {
        close(fds[0]);
        std::string big(InputReader::MAX_LINE + 70000, 'x');
        big += "\nnext\n";
        (void)!write(fds[1], big.data(), big.size());
        // Leaves the child without running the test program's exit handlers a second time.
        _exit(0);
    }
    // With this copy closed the child is the only writer, so if it ended early the reader would
    // meet the end of input and not wait forever.
    close(fds[1]);
    std::string line;
    // A skipped line still counts as a line: the call returns true with empty text, and only the
    // flag tells it from a blank one.
    ASSERT_TRUE(in.readLine(line));
    EXPECT_TRUE(in.lastLineSkipped());
    EXPECT_EQ(line, "");
    ASSERT_TRUE(in.readLine(line));
    EXPECT_FALSE(in.lastLineSkipped());
    EXPECT_EQ(line, "next");
    close(fds[0]);
}

// The poll that ends a search sees what the reader has buffered but not
// handed out, though the system has nothing left to read.
TEST(InputReaderTest, UserInputSeesBufferedLines) {
    StdinPipe p;
    std::string line;
    // Both lines go out in one write, so reading "go" can pull "stop" into the buffer as well.
    p.write("go\nstop\n");
    ASSERT_TRUE(readLine(line));
    EXPECT_EQ(line, "go");
    EXPECT_TRUE(userInput());
    ASSERT_TRUE(readLine(line));
    EXPECT_EQ(line, "stop");
    EXPECT_FALSE(userInput());
    p.write("quit\r\n");
    EXPECT_TRUE(userInput());
    ASSERT_TRUE(readLine(line));
    EXPECT_EQ(line, "quit");
    p.close_writer();
    EXPECT_TRUE(userInput());
}

}  // namespace
