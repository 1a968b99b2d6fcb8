#pragma once
#include <cstdint>

class Board;

// The search object; for now it carries what perft needs.
class Search {
  public:
    explicit Search(Board* b) : board(b) {}

    // Perft: counts the leaves of the legal move tree and prints a report.
    // Depths beyond MAX_PERFT_DEPTH are clamped (the move stacks and the
    // game record bound the plies; no such depth would ever finish).
    static constexpr int MAX_PERFT_DEPTH = 64;
    void run_perft(int depth);
    void perft(int depth, int ply);

    Board* board;
    int64_t nodes = 0;
};
