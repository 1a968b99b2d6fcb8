#pragma once
#include <cstdint>

#include "board/board.h"

// Hands the moves of one search node out stage by stage: hash move, good
// captures, killers, then the rest by history; in check all evasions at once.
class IncMoveGen {
  public:
    enum Stage : int {
        HASH_MOVE = 0,
        KILLER_1 = 1,
        KILLER_2 = 2,
        GEN_CAPTURES = 3,
        CAPTURES = 4,
        GEN_QUIET = 5,
        QUIET = 6,
        GEN_EVASIONS = 7,
        EVASIONS = 8
    };
    static constexpr int SKIP = -10000;

    IncMoveGen(Board* b, int p, Move hash, bool inCheck)
        : board(b), ply(p), hashMove(hash), stage(inCheck ? GEN_EVASIONS : HASH_MOVE) {}

    // The next move, or the null move when none is left. In check the first
    // call only generates the evasions and returns the null move.
    Move next();

    // Whether the move just handed out is a capture that loses material by
    // exchange: those come among the quiet moves, scored by that exchange.
    bool losingCapture() const {
        return stage == QUIET && stack->moves[current - 1].has(Move::CAP | Move::EP_CAP);
    }

    // ---- scoring of the stages ----
    void score_caps();
    void score_noncaps();
    void score_evasions();
    // Brings the best-scoring entry of positions i.. to position i (first maximum wins).
    void swapWithBestScoringMove(int i);

    Board* board;
    int ply;
    Move hashMove;
    int current = 0;
    MoveStack* stack = nullptr;
    int stage;
    // The reply that refuted the previous move last time: first of the quiet moves.
    Move counterMove;
    static constexpr int COUNTER_SCORE = 50000000;
    // The continuation history's row of the previous move (null: not used),
    // added to the history of each quiet move, by its piece and target square.
    const int16_t* contRow = nullptr;
    int historyScore(Move m) const {
        const int h = board->historyTable[m.to()][m.from()];
        return contRow ? h + contRow[m.piece() * 64 + m.to()] : h;
    }

  private:
    // Which stored moves were handed out already, so no move comes twice.
    bool hashDone = false, killer1Done = false, killer2Done = false;
};
