#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/types.h"

// One move as a 32-bit word: squares, piece kinds and flags.
class Move {
  public:
    uint32_t m = 0;

    // Field positions and flags of the word.
    static constexpr uint32_t PIECE_SHIFT = 16, CAP_PIECE_SHIFT = 19, PROM_PIECE_SHIFT = 22;
    static constexpr uint32_t CAP = 1u << 24;
    static constexpr uint32_t CSTL = 1u << 25;
    static constexpr uint32_t EP_CAP = 1u << 26;
    static constexpr uint32_t DBL_STEP = 1u << 27;
    static constexpr uint32_t PAWN = 1u << 28;
    static constexpr uint32_t PROM = 1u << 29;

    constexpr Move() = default;
    constexpr explicit Move(uint32_t w) : m(w) {}
    // Builds a word from its parts; prom is a piece code 2..5 or 0.
    static constexpr Move make(int from, int to, int piece, int cap = 0, uint32_t flags = 0,
                               int prom = 0) {
        return Move(uint32_t(from) | uint32_t(to) << 8 | uint32_t(piece) << PIECE_SHIFT |
                    uint32_t(cap) << CAP_PIECE_SHIFT |
                    (prom ? uint32_t(prom - 2) << PROM_PIECE_SHIFT : 0u) | flags);
    }

    // Fields.
    constexpr int from() const { return m & 0xFF; }
    constexpr int to() const { return (m >> 8) & 0xFF; }
    constexpr int piece() const { return (m >> PIECE_SHIFT) & 7; }
    constexpr int capPiece() const { return (m >> CAP_PIECE_SHIFT) & 7; }
    constexpr int promField() const { return (m >> PROM_PIECE_SHIFT) & 3; }  // code - 2
    constexpr int promPiece() const { return promField() + 2; }
    constexpr bool has(uint32_t flag) const { return (m & flag) != 0; }
    constexpr bool isNull() const { return m == 0; }

    constexpr bool operator==(const Move& o) const { return m == o.m; }
    constexpr bool operator!=(const Move& o) const { return m != o.m; }

    // Whether this word denotes the same move as the listed move e.
    constexpr bool sameAs(const Move& e) const {
        if ((m & 0xFFFF) != (e.m & 0xFFFF)) return false;
        return !e.has(PROM) || promField() == e.promField();
    }

    // Coordinate notation, e.g. e2e4, e7e8q.
    std::string toString() const;
    // The flags as text, e.g. "x PAWN PROM q".
    std::string specialToString() const;
    // Debug line on standard output.
    void dump() const;
};

// The move list of one ply, with ordering scores and two killers.
class MoveStack {
  public:
    int moveCount = 0;
    Move moves[MAX_MOVES];
    int scores[MAX_MOVES];
    Move killer1, killer2;
    // Whether the list may hold a promotion: genCaps clears it, every
    // promotion added sets it (other lists may keep it set without one).
    bool mayPromote = true;

    // Appends a move; a full list drops further moves instead of overrunning.
    void add(Move mv) {
        if (moveCount < MAX_MOVES) moves[moveCount++] = mv;
    }

    // First listed move that is the same move as (from, to, promotion), or 0.
    Move findMove(unsigned char from, unsigned char to, unsigned char prom) const;
    // All listed moves to `to` matching the known parts of `from` and the promotion.
    std::vector<Move> findMoves(unsigned char from, unsigned char to, unsigned char prom,
                                bool fileKnown, bool rankKnown) const;
    // Brings the move to the front of the list; false when it is not listed.
    bool swap_0_with(Move mv);
    // Swaps the best-scoring move of positions i.. into position i (selection order).
    void selectBest(int i) {
        int best = i;
        for (int j = i + 1; j < moveCount; ++j)
            if (scores[j] > scores[best]) best = j;
        if (best != i) {
            std::swap(moves[i], moves[best]);
            std::swap(scores[i], scores[best]);
        }
    }
    // The same for lists that are often long (the quiet moves).
    [[gnu::always_inline]] void selectBestOfMany(int i) {
        int best = i;
        if (moveCount - i >= LONG_LIST) {
            best = firstTop(i);
        } else {
            for (int j = i + 1; j < moveCount; ++j)
                if (scores[j] > scores[best]) best = j;
        }
        if (best != i) {
            std::swap(moves[i], moves[best]);
            std::swap(scores[i], scores[best]);
        }
    }
    // From this many entries on, selectBestOfMany takes the top score by a loop the
    // compiler vectorizes, then its first place (the same entry).
    static constexpr int LONG_LIST = 16;
    // The first position from i on holding the top score of positions i..
    [[gnu::noinline]] int firstTop(int i) const;
    // Paged listing on standard output.
    void dump() const;
};

// Whether the list holds the same move.
bool moveInList(Move mv, const std::vector<Move>& list);
