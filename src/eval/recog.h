#pragma once
#include <memory>

class Board;

// Endgame knowledge by material: the pair of piece sets (pawn 1, knight 2,
// bishop 4, rook 8, queen 16) selects a recognizer that tells the search and
// the evaluation when a position is drawn or cannot be won by one side.
class RecogTable {
  public:
    static RecogTable recTableObject;

    enum Result : int { REC_NONE = 0, REC_LOWER = 1, REC_UPPER = 2, REC_EXACT = 3 };

    // One material combination; score is for the side to move, written by execute.
    class Recognizer {
      public:
        virtual ~Recognizer() = default;
        virtual int execute(const Board* b) = 0;
        virtual int w_mat() = 0;
        virtual int b_mat() = 0;
        int score = 0;
    };

    RecogTable() { build_table(); }
    ~RecogTable() = default;
    RecogTable(const RecogTable&) = delete;
    RecogTable& operator=(const RecogTable&) = delete;

    // Creates the eight recognizers and enters each for both colours.
    void build_table();
    // The recognizer of the board's material, or null.
    Recognizer* lookup(const Board* b) const;
    Recognizer* entry(int whiteSet, int blackSet) const { return table[whiteSet * 32 + blackSet]; }

#define ZELK_RECOGNIZER(Name, W, B)           \
    class Name : public Recognizer {          \
      public:                                 \
        int execute(const Board* b) override; \
        int w_mat() override { return W; }    \
        int b_mat() override { return B; }    \
    };
    ZELK_RECOGNIZER(KK_Recognizer, 0, 0)
    ZELK_RECOGNIZER(KBK_Recognizer, 4, 0)
    ZELK_RECOGNIZER(KNK_Recognizer, 2, 0)
    ZELK_RECOGNIZER(KNKN_Recognizer, 2, 2)
    ZELK_RECOGNIZER(KPK_Recognizer, 1, 0)
    ZELK_RECOGNIZER(KBPK_Recognizer, 5, 0)
    ZELK_RECOGNIZER(KBKP_Recognizer, 4, 1)
    ZELK_RECOGNIZER(KNKP_Recognizer, 2, 1)
#undef ZELK_RECOGNIZER

  private:
    Recognizer* table[1024] = {};
    std::unique_ptr<Recognizer> owned[8];
};
