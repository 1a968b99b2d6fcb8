/*
 * Defines the built-in evaluation numbers and gathers them into one weight set, classicWeights.
 * The piece-square and score tables are constant data; builtIn() copies them during program start,
 * adds the single-number weights and returns the finished set. Code that reads through the active
 * weight set sees those copies, not the tables themselves. Squares count from a8 = 0, so e4 is row
 * 4, column 4, index 36.
 */
#include <cstring>

#include "eval/eval.h"

// Piece-square tables, rank 8 first, files a to h, White's view.
// clang-format off
const int Eval::posval_pawn_op[64] = {
     0,  0,  0,   0,   0,   0,   0,   0,
     0,  0,  0,   0,   0,   0,   0,   0,
    -4, -4,  2,   6,   6, -10, -10, -10,
    -3, -3,  2,   8,  10,  -9,  -9,  -9,
    -2, -2,  1,  15,  16,  -6,  -6,  -6,
    -1, -1,  1,   6,   6,  -3,  -3,  -3,
     0,  0,  0, -10, -10,   0,   0,   0,
     0,  0,  0,   0,   0,   0,   0,   0};

// Pushes the centre pawns: e2 (index 52) costs 20 and e4 (index 36) earns 12, so e2-e4 gains 32.
// The files are not mirrored: a4 earns 5, h4 nothing.
const int Eval::posval_pawn_emid[64] = {
     0,  0,  0,   0,   0,  0,  0,  0,
     0,  0,  0,   0,   0,  0,  0,  0,
     0,  0,  0,   4,   4,  0,  0,  0,
     0,  0,  2,   8,   8,  0,  0,  0,
     5,  5,  7,  12,  12,  4,  4,  0,
     3,  2,  3,   6,   6, -2, -1, -1,
     0,  0,  0, -20, -20,  0,  0,  0,
     0,  0,  0,   0,   0,  0,  0,  0};

// Advancing counts here, not the centre: 2 points a rank from the third on, one less on the a and
// h files, so d5 gives 6 and a5 gives 5.
const int Eval::posval_pawn_lmid[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
     9, 10, 10, 10, 10, 10, 10,  9,
     7,  8,  8,  8,  8,  8,  8,  7,
     5,  6,  6,  6,  6,  6,  6,  5,
     3,  4,  4,  4,  4,  4,  4,  3,
     1,  2,  2,  2,  2,  2,  2,  1,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0};

const int Eval::posval_pawn_end[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
    10, 11, 11, 11, 11, 11, 11, 10,
     8,  9,  9,  9,  9,  9,  9,  8,
     6,  7,  7,  7,  7,  7,  7,  6,
     4,  4,  4,  4,  4,  4,  4,  4,
     2,  2,  2,  2,  2,  2,  2,  2,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0};

// Serves the first two phases. Developing a knight from b1 (-8) to c3 (5) gains 13.
const int Eval::posval_knight_op_emid[64] = {
    -8, -5, -5, -5, -5, -5, -5, -8,
    -5,  0,  0,  3,  3,  0,  0, -5,
    -5,  0,  5,  5,  5,  5,  0, -5,
    -5,  0,  5,  9,  9,  5,  0, -5,
    -5,  0,  5,  9,  9,  5,  0, -5,
    -5,  0,  5,  5,  5,  5,  0, -5,
    -5,  0,  0,  3,  3,  0,  0, -5,
    -7, -8, -4, -4, -4, -4, -8, -7};

const int Eval::posval_knight_lmid_end[64] = {
    -5,  0,  0,  0,  0,  0,  0, -5,
     0,  0,  0,  1,  1,  0,  0,  0,
     0,  0,  1,  3,  3,  1,  0,  0,
     0,  1,  3,  5,  5,  3,  1,  0,
     0,  1,  3,  5,  5,  3,  1,  0,
     0,  0,  1,  3,  3,  1,  0,  0,
     0,  0,  0,  1,  1,  0,  0,  0,
    -5,  0,  0,  0,  0,  0,  0, -5};

// The home squares c1 and f1 are the lowest at -8; a bishop going from c1 to b2 gains 15.
const int Eval::posval_bishop_op_emid[64] = {
    -5, -5, -5, -5, -5, -5, -5, -5,
    -5,  7,  5,  7,  7,  5,  7, -5,
    -5,  5,  3,  6,  6,  3,  5, -5,
    -5,  3,  6,  9,  9,  6,  3, -5,
    -5,  3,  6,  9,  9,  6,  3, -5,
    -5,  5,  3,  4,  4,  3,  5, -5,
    -5,  7,  5,  5,  5,  5,  7, -5,
    -5, -8, -5, -5, -5, -5, -8, -5};

// 12 on the four centre squares, less 4 for each step by file or rank from the nearest of them,
// and never below 0: c6 is two steps from d5, so 4.
const int Eval::posval_bishop_lmid_end[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  4,  4,  0,  0,  0,
     0,  0,  4,  8,  8,  4,  0,  0,
     0,  4,  8, 12, 12,  8,  4,  0,
     0,  4,  8, 12, 12,  8,  4,  0,
     0,  0,  4,  8,  8,  4,  0,  0,
     0,  0,  0,  4,  4,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0};

// The seventh-rank bonus shrinks with the phase: 34 here, then 28, 24 and 15. Castling brings the
// rook 3 points on f1 or 5 on d1.
const int Eval::posval_rook_op[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
    34, 34, 34, 34, 34, 34, 34, 34,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  5,  5,  3,  0,  0};

const int Eval::posval_rook_emid[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
    28, 28, 28, 28, 28, 28, 28, 28,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  5,  5,  3,  0,  0};

const int Eval::posval_rook_lmid[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
    24, 24, 24, 24, 24, 24, 24, 24,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0};

const int Eval::posval_rook_end[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
    15, 15, 15, 15, 15, 15, 15, 15,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0};

// Rewards castling: from e1 (0) the king gains 14 on g1 or 10 on c1, while a step to d1 or f1
// costs 15.
const int Eval::posval_king_op[64] = {
    -99, -99, -99, -99, -99, -99, -99, -99,
    -99, -99, -99, -99, -99, -99, -99, -99,
    -99, -99, -99, -99, -99, -99, -99, -99,
    -99, -99, -99, -99, -99, -99, -99, -99,
    -99, -99, -99, -99, -99, -99, -99, -99,
    -80, -80, -80, -80, -80, -80, -80, -80,
    -35, -35, -35, -45, -45, -35, -35, -35,
     10,  10,  10, -15,   0, -15,  14,  12};

const int Eval::posval_king_emid[64] = {
    -30, -30, -30, -30, -30, -30, -30, -30,
    -30, -30, -30, -30, -30, -30, -30, -30,
    -30, -30, -30, -30, -30, -30, -30, -30,
    -30, -30, -30, -30, -30, -30, -30, -30,
    -30, -30, -30, -30, -30, -30, -30, -30,
    -30, -30, -30, -30, -30, -30, -30, -30,
    -15, -15, -15, -15, -15, -15, -15, -15,
     10,  10,  10, -15,   0, -15,  12,  12};

const int Eval::posval_king_lmid[64] = {
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
    -1, -1, -1,  0,  0, -1, -1, -1,
     1,  5,  1,  0,  0,  1,  5,  1};

// Centralisation: 6 per step away from the nearest edge, by file and by rank.
const int Eval::posval_king_end[64] = {
     0,  6, 12, 18, 18, 12,  6,  0,
     6, 12, 18, 24, 24, 18, 12,  6,
    12, 18, 24, 30, 30, 24, 18, 12,
    18, 24, 30, 36, 36, 30, 24, 18,
    18, 24, 30, 36, 36, 30, 24, 18,
    12, 18, 24, 30, 30, 24, 18, 12,
     6, 12, 18, 24, 24, 18, 12,  6,
     0,  6, 12, 18, 18, 12,  6,  0};
// clang-format on

const int Eval::score_passed_pawn[8] = {0, 8, 14, 30, 60, 100, 130, 0};
// Indices 0 to 7 cover every possible file distance; even distance 0 scores 1.
const int Eval::score_out_ppawns[8] = {1, 2, 6, 7, 11, 13, 15, 17};
// The end entries are 0 because no pawn stands on the first or last rank.
const int Eval::score_block_passer[8] = {0, 2, 4, 6, 12, 25, 32, 0};

namespace {

EvalWeights builtIn() {
    // Value-initialised, so a field not assigned below still has a defined value.
    EvalWeights w{};
    // Columns must follow Eval::Phase, OPENING to ENDGAME. Knight and bishop repeat a pointer
    // because two phases share each table; there is no queen row.
    const int* const tables[EvalWeights::PST_PIECES][4] = {
        {Eval::posval_pawn_op, Eval::posval_pawn_emid, Eval::posval_pawn_lmid,
         Eval::posval_pawn_end},
        {Eval::posval_knight_op_emid, Eval::posval_knight_op_emid, Eval::posval_knight_lmid_end,
         Eval::posval_knight_lmid_end},
        {Eval::posval_bishop_op_emid, Eval::posval_bishop_op_emid, Eval::posval_bishop_lmid_end,
         Eval::posval_bishop_lmid_end},
        {Eval::posval_rook_op, Eval::posval_rook_emid, Eval::posval_rook_lmid,
         Eval::posval_rook_end},
        {Eval::posval_king_op, Eval::posval_king_emid, Eval::posval_king_lmid,
         Eval::posval_king_end}};
    // The byte count comes from the destination, so each pst table must be 64 ints like its
    // source; memcpy would not report a mismatch.
    for (int p = 0; p < EvalWeights::PST_PIECES; ++p)
        for (int ph = 0; ph < 4; ++ph)
            std::memcpy(w.pst[p][ph], tables[p][ph], sizeof w.pst[p][ph]);
    w.doubledPawn = 6, w.pawnDuo = 1, w.isolatedPawn = 9, w.doubledIsolated = 25;
    w.backwardPawn = 3, w.connectedPassers = 20;
    w.knightTropism = 6, w.bishopTropism = 6, w.rookTropism = 5, w.queenTropism = 6;
    w.trappedBishop = 103, w.bishopPair = 6;
    w.rookOpenFile = 11, w.rookHalfOpenFile = 7, w.rookPairSeventh = 15;
    w.rookNoMobility = 15, w.rookOneMobility = 7, w.queenRookSeventh = 15;
    w.minorImbalance = 65, w.rookAgainstMinor = 80;
    w.kingOpenFile = 38, w.kingHalfOpenFile = 27, w.kingLostCastling = 26;
    // Activity and king-zone attacks (feature EVAL_EXTRA): attack units per
    // attacked king-zone square, by piece.
    w.knightMobility = 4, w.queenMobility = 2;
    // activity_eval squares the summed units and divides by 4: a queen on three zone squares and a
    // bishop on two make 15 + 4 = 19 units, worth 90. The cap of 400 is reached at 40 units.
    w.knightUnits = 2, w.bishopUnits = 2, w.rookUnits = 3, w.queenUnits = 5, w.maxDanger = 400;
    // A point a square the bishop's diagonals or the rook's lines reach.
    w.bishopMobility = 1, w.rookMobility = 1;
    std::memcpy(w.passedPawn, Eval::score_passed_pawn, sizeof w.passedPawn);
    std::memcpy(w.outsidePasser, Eval::score_out_ppawns, sizeof w.outsidePasser);
    std::memcpy(w.blockPasser, Eval::score_block_passer, sizeof w.blockPasser);
    // Penalty by king-shield points (see king_safety.cpp).
    const int shield[9] = {55, 55, 55, 55, 35, 35, 18, 4, 0};
    // Indexed by points 0 to 8: up to three points cost the full 55, eight cost nothing.
    std::memcpy(w.kingShield, shield, sizeof w.kingShield);
    return w;
}

}  // namespace

// Filled at run time during static initialisation. The tables are constant-initialised and so
// ready beforehand, but a static initialiser in another source file could run earlier and read
// zeros here.
const EvalWeights Eval::classicWeights = builtIn();
