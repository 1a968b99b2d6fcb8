#pragma once
// How the search fills and reads transposition-table entries. Every caller
// goes through these helpers so that stores and probes agree bit for bit.
#include <algorithm>
#include <cstdint>

#include "board/board.h"
#include "board/hash.h"

// Scores beyond this are mate scores: +-(100000 - ply of the mate).
constexpr int TT_MATE_BOUND = 99900;

// What the keys leave out: en-passant file, castling rights, side to move,
// and whether an en-passant square exists at all.
inline uint32_t positionTag(const Board& b) {
    return uint32_t(b.epSquare & 7) | uint32_t(b.castleRights & 15) << 3 |
           (b.sideToMove == WHITE ? 0x80u : 0u) | (b.epSquare ? TTe::EP_PRESENT : 0u);
}

// Depth in sixteenths of a ply as it fits the 12-bit field.
constexpr uint32_t ttDepthField(int depth) { return uint32_t(std::clamp(depth, 0, 4095)); }

// Probe entry for the current position asking for `depth`; use with lookup(e, b.z1).
inline TTe ttProbeEntry(const Board& b, int depth) {
    TTe e;
    e.key = b.z2;
    e.flags = ttDepthField(depth) << 12 | positionTag(b);
    return e;
}

// Mate scores are kept relative to the storing node (exact scores) or
// clamped to the mate threshold (bounds), so that they stay true when the
// same position is met at another distance from the root.
constexpr int ttStoredScore(int score, uint32_t bound, int ply) {
    if (bound == TT_EXACT) {
        if (score < -TT_MATE_BOUND) return score - ply;
        if (score > TT_MATE_BOUND) return score + ply;
    } else if (bound == TT_UPPER && score < -TT_MATE_BOUND) {
        return -TT_MATE_BOUND;
    } else if (bound == TT_LOWER && score > TT_MATE_BOUND) {
        return TT_MATE_BOUND;
    }
    return score;
}

// The score of a hit as seen from a node `ply` plies below the root.
constexpr int ttReadScore(int stored, uint32_t bound, int ply) {
    if (bound == TT_EXACT) {
        if (stored < -TT_MATE_BOUND) return stored + ply;
        if (stored > TT_MATE_BOUND) return stored - ply;
    }
    return stored;
}

// Store entry with the score taken as is (the null-move cut-off stores so);
// use with insert(e, b.z1, root irreversibleCount).
inline TTe ttRawEntry(const Board& b, int score, uint32_t move, int depth, uint32_t bound) {
    TTe e;
    e.key = b.z2;
    e.score = score;
    e.move = move;
    e.flags = uint32_t(b.irreversibleCount & 0xFF) << 24 | ttDepthField(depth) << 12 |
              (bound & 3) << 8 | positionTag(b);
    return e;
}

// Store entry for a search result at `ply` plies below the root.
inline TTe ttStoreEntry(const Board& b, int score, uint32_t move, int depth, uint32_t bound,
                        int ply) {
    return ttRawEntry(b, ttStoredScore(score, bound, ply), move, depth, bound);
}
