#pragma once
#include <cstdint>

class Board;

// Perft: counts the leaves of the legal move tree and prints a report.
class Perft {
  public:
    explicit Perft(Board* b) : board(b) {}

    // Depths beyond MAX_DEPTH are clamped (the move stacks and the game
    // record bound the plies; no such depth would ever finish).
    static constexpr int MAX_DEPTH = 64;
    // Counts from the board's position and prints the report; the board, its
    // record and the move list of ply 0 are left as they were.
    void run(int depth);
    // Adds the leaves `depth` plies below the position to `nodes`; `ply` is
    // the move stack to use.
    void perft(int depth, int ply);

    Board* board;
    int64_t nodes = 0;
};
