#pragma once
// Fixed-depth searches on the global board, quiet and deaf to standard input.
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "controller/controller.h"
#include "core/tools.h"
#include "search/search.h"

namespace searchtest {

inline void setUp(const std::string& fen) {
    testing::internal::CaptureStdout();
    std::string f = fen;
    const bool ok = Board::board.load_fen(f);
    Board::board.gen(0, true);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok) << fen;
}

struct Result {
    int score = 0;
    int depth = 0;
    Move best;
    std::string output;
};

// Searches to maxDepth with s, deaf to standard input and with its output
// swallowed, for tests that read the search object afterwards.
inline void quietGo(Search& s, int maxDepth) {
    s.pollInput = false;
    int depth = 0;
    long solved = 0;
    testing::internal::CaptureStdout();
    s.go(600000, depth, false, maxDepth, nullptr, solved, false);
    testing::internal::GetCapturedStdout();
}

// A fresh search object each time, so nothing carries over between tests.
inline Result search(int maxDepth, long ms = 600000) {
    Search s(&Board::board);
    s.pollInput = false;
    Result r;
    long solved = 0;
    testing::internal::CaptureStdout();
    r.score = s.go(ms, r.depth, false, maxDepth, nullptr, solved, false);
    r.output = testing::internal::GetCapturedStdout();
    r.best = s.pv[0][0].move;
    return r;
}

}  // namespace searchtest
