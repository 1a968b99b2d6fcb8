#pragma once

// The evaluation's numbers as one set, so that a second (tuned) set can
// replace the built-in one behind a feature switch and the tuner can change
// them. Each list names the fields in declaration order; the tuner walks the
// same lists to change and print them.
// clang-format off
#define ZELK_EVAL_SCALARS(X)                                                          \
    X(doubledPawn) X(pawnDuo) X(isolatedPawn) X(doubledIsolated) X(backwardPawn)     \
    X(connectedPassers) X(knightTropism) X(bishopTropism) X(rookTropism)             \
    X(queenTropism) X(trappedBishop) X(bishopPair) X(rookOpenFile) X(rookHalfOpenFile) \
    X(rookPairSeventh) X(rookNoMobility) X(rookOneMobility) X(queenRookSeventh)      \
    X(minorImbalance) X(rookAgainstMinor) X(kingOpenFile) X(kingHalfOpenFile)        \
    X(kingLostCastling) X(knightMobility) X(queenMobility) X(knightUnits)            \
    X(bishopUnits) X(rookUnits) X(queenUnits) X(maxDanger) X(bishopMobility) X(rookMobility)
#define ZELK_EVAL_ARRAYS(X) X(passedPawn, 8) X(outsidePasser, 8) X(blockPasser, 8) X(kingShield, 9)
// clang-format on

struct EvalWeights {
    // Piece-square tables by piece and phase (a8 = 0 .. h1 = 63, White's view).
    enum PstPiece : int { PST_PAWN, PST_KNIGHT, PST_BISHOP, PST_ROOK, PST_KING, PST_PIECES };
    int pst[PST_PIECES][4][64];
#define ZELK_FIELD(n) int n;
    ZELK_EVAL_SCALARS(ZELK_FIELD)
#undef ZELK_FIELD
#define ZELK_FIELD(n, len) int n[len];
    ZELK_EVAL_ARRAYS(ZELK_FIELD)
#undef ZELK_FIELD
};
