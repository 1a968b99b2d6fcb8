/*
 * Checks the ini reader from whole files down to single lines, and the reading of megabyte sizes.
 * File cases go through a temporary file and parseText(), which captures what parse() prints, so
 * that result, stored values and warnings are compared together. Values are looked up by a full
 * key made of section, dot and key, with "default" as the section before any header. A bad line
 * makes the result false but does not stop the reading, so the good lines after it still count.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/inifile.h"
#include "core/options.h"

namespace {

// Writes text to a temp file that is removed again.
struct TempFile {
    std::string path;
    // The process id keeps parallel runs apart and the test name keeps tests apart. Two objects
    // alive in the same test would share one path, so a test holds one at a time.
    explicit TempFile(const std::string& text) {
        path = testing::TempDir() + "zelk_ini_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
        // Binary mode keeps CR LF and junk bytes as given. The unnamed stream is closed at the end
        // of this statement, so the text is complete before a reader opens the file.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TempFile() { std::remove(path.c_str()); }
};

struct Parsed {
    bool ok;
    std::string output;
};

// Hands the new reader back through ini, and the caller must delete it. Capturing starts after
// construction, so output holds only what parse() prints.
Parsed parseText(IniFileManager*& ini, const TempFile& f, bool verbose = true) {
    ini = new IniFileManager(f.path, verbose);
    testing::internal::CaptureStdout();
    bool ok = ini->parse();
    return {ok, testing::internal::GetCapturedStdout()};
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(IniFileTest, FileCases) {
    struct Case {
        const char* name;
        // A std::string because one case contains a NUL byte. That case passes its length, since a
        // plain literal would end at the NUL; 18 bytes take in the fourth line without its line
        // end.
        std::string text;
        bool ok;
        Pairs present;  // full key -> value
        std::vector<std::string> absent;
        // The exact text expected on standard output, with line numbers counted from 1.
        std::string warnings;
    };
    // Some results are easy to misjudge: a section name keeps its blanks, so "[ Hash ]" gives the
    // key " Hash .Size"; an empty value reads back as one blank; and of two assignments to the
    // same key the later one stays, so k=1 followed by k=3 gives 3.
    const Case cases[] = {
        {"comment after the value",
         "[Hash]\nSize = 32M ; transposition table\n",
         true,
         {{"Hash.Size", "32M"}},
         {},
         ""},
        {"key before a section",
         "Size = 10\n[Hash]\n",
         true,
         {{"default.Size", "10"}},
         {"Hash.Size"},
         ""},
        {"blanks in a header",
         "[ Hash ]\nSize = 1\n",
         true,
         {{" Hash .Size", "1"}},
         {"Hash.Size"},
         ""},
        {"blank value",
         "[Directories]\nFen_Directory =\nPgn_Directory = ;x\n",
         true,
         {{"Directories.Fen_Directory", " "}, {"Directories.Pgn_Directory", " "}},
         {},
         ""},
        {"value keeps inner blanks and =",
         "[A]\n\tName\t=  a b = c \t\n",
         true,
         {{"A.Name", "a b = c"}},
         {},
         ""},
        {"later assignment wins, case matters",
         "[A]\nk=1\nK=2\nk=3\n[a]\nk=4\n",
         true,
         {{"A.k", "3"}, {"A.K", "2"}, {"a.k", "4"}},
         {},
         ""},
        {"text after the header, comments, blanks",
         "; top\n\n   \n[B] tail\nx_1y=v\n  ;c\n",
         true,
         {{"B.x_1y", "v"}},
         {},
         ""},
        {"digit and = lines",
         "[A]\nok=1\n1abc = 2\n= 5\nalso=2\n",
         false,
         {{"A.ok", "1"}, {"A.also", "2"}},
         {},
         "WARNING: PARSE ERROR IN LINE 3\nWARNING: PARSE ERROR IN LINE 4\n"},
        {"bad headers and keys",
         "[]\n[open\nkey value\nkey\n_k=1\n[S]\nv=1\n",
         false,
         {{"S.v", "1"}},
         {"default._k"},
         "WARNING: PARSE ERROR IN LINE 1\nWARNING: PARSE ERROR IN LINE 2\n"
         "WARNING: PARSE ERROR IN LINE 3\nWARNING: PARSE ERROR IN LINE 4\n"
         "WARNING: PARSE ERROR IN LINE 5\n"},
        {"CR LF line ends",
         "[Hash]\r\nSize = 32M\r\n\r\n[Book]\r\nUse_Book = true\r\n",
         true,
         {{"Hash.Size", "32M"}, {"Book.Use_Book", "true"}},
         {},
         ""},
        {"last line without line end", "[G]\nLogging = on", true, {{"G.Logging", "on"}}, {}, ""},
        {"binary junk never crashes",
         std::string("[X]\nk=\xff\x01\n\xc3\xa9=1\n\0\x80=2\n", 18),
         false,
         {{"X.k", "\xff\x01"}},
         {},
         "WARNING: PARSE ERROR IN LINE 3\nWARNING: PARSE ERROR IN LINE 4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFile f(c.text);
        IniFileManager* ini;
        Parsed r = parseText(ini, f);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.output, c.warnings);
        std::string v;
        for (const auto& [key, value] : c.present) {
            EXPECT_TRUE(ini->getVarValue(key, v)) << key;
            EXPECT_EQ(v, value) << key;
        }
        for (const std::string& key : c.absent) {
            // A failed lookup must also empty the result, so v starts with text that would
            // otherwise remain.
            v = "stale";
            EXPECT_FALSE(ini->getVarValue(key, v)) << key;
            EXPECT_EQ(v, "") << key;
        }
        // The checks above are EXPECTs, which do not leave the loop body, so the reader is freed
        // even after a failure.
        delete ini;
    }
}

TEST(IniFileTest, QuietReaderAndMissingFile) {
    TempFile f("1 = 2\n");
    IniFileManager* ini;
    // Without verbose the bad line is still reported through the result, just not printed.
    Parsed r = parseText(ini, f, false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.output, "");
    delete ini;

    IniFileManager missing(testing::TempDir() + "zelk_no_such_file.ini", true);
    testing::internal::CaptureStdout();
    // A missing file gives false without a warning even in verbose mode, and lookups afterwards
    // simply find nothing.
    EXPECT_FALSE(missing.parse());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::string v = "x";
    EXPECT_FALSE(missing.getVarValue("Hash.Size", v));
    EXPECT_EQ(v, "");

    // Opens, but cannot be read.
    IniFileManager directory(testing::TempDir(), true);
    EXPECT_FALSE(directory.parse());
}

TEST(IniFileTest, ParseLineAlone) {
    IniFileManager ini("unused", false);
    EXPECT_TRUE(ini.parseLine(""));
    EXPECT_TRUE(ini.parseLine(" \t; only a comment"));
    // A bare CR is not a blank here, although a CR LF blank line inside a file parses without a
    // warning.
    EXPECT_FALSE(ini.parseLine("\r"));
    EXPECT_FALSE(ini.parseLine("key ; = value"));  // the comment cuts the "=" away
    EXPECT_FALSE(ini.parseLine("[Sec;tion]"));     // cut at ";": no "]" is left
    std::string v;
    EXPECT_TRUE(ini.parseLine("key=value"));
    // The refused header above must not have changed the section, so the key lands under
    // "default".
    EXPECT_TRUE(ini.getVarValue("default.key", v));
}

TEST(ConfigTest, MegabyteSizes) {
    // The number is scaled by 1048576, so "1.5M" gives 1572864. For "-0.5M" the whole part is 0
    // and carries no sign, so the minus must come from the text. The saturated case widens to
    // int64_t before multiplying, because the product does not fit an int.
    const std::pair<const char*, int64_t> cases[] = {
        {"32M", 33554432},
        {"1.5M", 1572864},
        {"0.05M", 52428},  // 52428.8 truncated
        {"1.25m", 1310720},
        {"2.5xM", 2621440},  // the fraction stops at the first non-digit
        {"1.M", 1048576},
        {" 3M", 3145728},
        {"M", 0},
        {"abcM", 0},
        {"", 0},
        {"-2M", -2097152},
        {"-0.5M", -524288},  // the fraction keeps the sign: still refused
        {"-1.5M", -1572864},
        {"99999999999999M", int64_t(2147483647) * 1048576},  // saturates, no overflow
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(GlobalGameOptions::getDVal(text), bytes) << text;
}

}  // namespace
