#pragma once
#include <cstdint>

#include "board/phash.h"
#include "eval/weights.h"

class Board;

// Static evaluation: a phase-dependent score in centipawns. Terms are
// summed from White's view; the driver returns the side to move's view.
class Eval {
  public:
    static Eval evalObject;

    Eval();

    // Game phases, as stored in pawn-hash entries.
    enum Phase : int { OPENING = 0, EARLY_MID = 1, LATE_MID = 2, ENDGAME = 3 };
    // Cheap sums this far outside the window are returned without the costly terms.
    static constexpr int LAZY_MARGIN = 88;

    // ---- driver ----
    // Score for the side to move; alpha/beta only bound the lazy exits.
    int eval(const Board* b, int alpha, int beta);
    // Phase chosen from the pawn and officer counts.
    static int phase(const Board* b);
    int eval_op(const Board* b, int alpha, int beta);
    int eval_emid(const Board* b, int alpha, int beta);
    int eval_lmid(const Board* b, int alpha, int beta);
    int eval_end(const Board* b, int alpha, int beta);

    // ---- material rules ----
    // Middlegame minor-piece/rook imbalance (+-65).
    static int imbalance(const Board* b);
    // Endgame: a lone rook against a lone minor piece with pawns (+-80).
    static int rookAgainstMinor(const Board* b);
    // Endgame: a big lead against a queen is worth less (+-75 beyond +-400).
    static int queenAdjust(const Board* b, int v);
    // Material from which the stronger side can hardly win; the endgame divides by 16.
    static bool drawish(const Board* b);
    // Endgame knowledge for little material: fills score and returns a bound kind.
    enum RecogResult : int { REC_NONE = 0, REC_LOWER = 1, REC_UPPER = 2, REC_EXACT = 3 };
    static int recognize(const Board* b, int& score);

    // ---- pawn structure ----
    // The pawn entry of the phase: from the pawn table, or computed and stored.
    static PTTe* pawnEntry(const Board* b, int phase);
    static void pawn_eval(const Board* b, PTTe*& entry, int phase, const int* table);
    // Endgame pawn race by the rule of the square.
    static int uncatchable_pawn_eval(const Board* b, const PTTe* entry);

    // ---- piece terms (White minus Black) ----
    static int knight_eval(const Board* b, const int* table, const PTTe* entry, int phase);
    static int bishop_eval(const Board* b, const int* table);
    static int rook_eval(const Board* b, const int* table, const PTTe* entry);
    static int queen_eval(const Board* b);
    static int king_eval(const Board* b, const int* table);
    static int king_safety_score(const Board* b, const PTTe* entry);
    // Mobility and king-zone attacks (feature EVAL_EXTRA).
    static int activity_eval(const Board* b);
    // Passed pawns with the kings and the squares ahead (feature PASSERS), late phases.
    static int passer_eval(const Board* b, const PTTe* entry, int phase);
    // Attackers, safe checks and unguarded squares at each king (feature KING_DANGER).
    static int king_attack_eval(const Board* b);
    // Pieces attacked by pawns or lesser pieces, unguarded pieces, outposts and
    // rooks on the seventh (feature THREATS).
    static int threat_eval(const Board* b);
    // Either or both of the two, from one set of attack maps, and with mobility
    // activity_eval's knight and queen mobility (what it adds beside king danger).
    static int attack_eval(const Board* b, bool kingDanger, bool threats, bool mobility);
    // The lazy exit's margin with EVAL_EXTRA, whose terms swing further.
    static constexpr int LAZY_MARGIN_EXTRA = 200;

    // ---- piece-square tables, a8 = 0 .. h1 = 63, White's view ----
    static const int posval_pawn_op[64], posval_pawn_emid[64], posval_pawn_lmid[64],
        posval_pawn_end[64];
    static const int posval_knight_op_emid[64], posval_knight_lmid_end[64];
    static const int posval_bishop_op_emid[64], posval_bishop_lmid_end[64];
    static const int posval_rook_op[64], posval_rook_emid[64], posval_rook_lmid[64],
        posval_rook_end[64];
    static const int posval_king_op[64], posval_king_emid[64], posval_king_lmid[64],
        posval_king_end[64];

    // ---- score tables ----
    static const int score_passed_pawn[8];   // by relative rank - 1
    static const int score_out_ppawns[8];    // by distance in files
    static const int score_block_passer[8];  // by the blockaded pawn's row

    // ---- weight sets ----
    // The built-in numbers, and the tuned ones (tuned_weights.cpp, written by tools/tuner).
    static const EvalWeights classicWeights, tunedWeights;
    // The set the terms read; eval() chooses it from feature TUNED_EVAL.
    static const EvalWeights* weights;
    // The set that feature selects (the tuner points it at the set it changes).
    static const EvalWeights* tunedSet;
    // Picks the active set; true when it is not the built-in one.
    static bool selectWeights();
    // Pawn entries of another set than the built-in one live under other keys.
    static constexpr uint32_t OTHER_SET_PAWN_KEY = 0x9E3779B9u;

    // Lazy returns since the last reset (the search zeroes it).
    int lazyExits = 0;

  private:
    template <int P>
    int evalMiddle(const Board* b, int alpha, int beta);
};
