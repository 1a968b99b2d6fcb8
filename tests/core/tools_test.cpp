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
    EXPECT_GT(time_in_ms(), 1700000000000LL);
}

}  // namespace

#include <unistd.h>

namespace {

TEST(ToolsTest, UserInputPollsWithoutConsuming) {
    int saved = dup(0), fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(dup2(fds[0], 0), 0);
    EXPECT_FALSE(userInput());
    ASSERT_EQ(write(fds[1], "go\n", 3), 3);
    EXPECT_TRUE(userInput());
    EXPECT_TRUE(userInput());  // still waiting: the poll reads nothing
    char buf[4] = {};
    EXPECT_EQ(read(0, buf, 3), 3);
    EXPECT_FALSE(userInput());
    close(fds[1]);
    EXPECT_TRUE(userInput());  // end of input counts as input
    dup2(saved, 0);
    close(saved);
    close(fds[0]);
}

}  // namespace
