#pragma once
#include <cstdint>

class Board;

// The search object; for now it carries what perft needs.
class Search {
  public:
    explicit Search(Board* b) : board(b) {}

    // Perft: counts the leaves of the legal move tree and prints a report.
    void run_perft(int depth);
    void perft(int depth, int ply);

    Board* board;
    int64_t nodes = 0;
};
