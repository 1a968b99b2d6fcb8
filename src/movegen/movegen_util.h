#pragma once
// Small helpers shared by the generators.
#include "board/board.h"

namespace movegen {

// Appends to a move list through a local count; a full list drops further
// moves instead of overrunning.
struct MoveSink {
    MoveStack& s;
    int n;
    explicit MoveSink(MoveStack& st) : s(st), n(st.moveCount) {}
    ~MoveSink() { s.moveCount = n; }
    MoveSink(const MoveSink&) = delete;
    MoveSink& operator=(const MoveSink&) = delete;
    void add(Move m) {
        if (n < MAX_MOVES) s.moves[n++] = m;
    }
    // A capture or promotion with its ordering key (see captureKey).
    void add(Move m, int key) {
        if (n < MAX_MOVES) {
            s.moves[n] = m;
            s.scores[n++] = key;
        }
    }
};

// The order of the capture search, written beside each generated capture:
// the captured piece first, then the cheaper capturing piece; a queen
// promotion before all, the other promotions last.
constexpr int captureKey(int captured, int piece) { return (captured * 8 + 7 - piece) * 65536; }
constexpr int QUEEN_PROMOTION_KEY = 16777216;

// Takes the highest or the lowest square out of a non-empty set.
template <bool High>
inline int popNext(U64& b) {
    if constexpr (High)
        return popMSB(b);
    else
        return popLSB(b);
}

// Code of the enemy piece on an occupied square.
inline int capturedCode(const Board& b, int sq) { return b.pieceOn[sq]; }

// The four promotions of one pawn move: queen, rook, knight, bishop.
inline void addPromotions(MoveSink& out, int from, int to, int cap, uint32_t flags) {
    flags |= Move::PROM;
    out.s.mayPromote = true;
    out.add(Move::make(from, to, PAWN_P, cap, flags, QUEEN), QUEEN_PROMOTION_KEY);
    out.add(Move::make(from, to, PAWN_P, cap, flags, ROOK), 0);
    out.add(Move::make(from, to, PAWN_P, cap, flags, KNIGHT), 0);
    out.add(Move::make(from, to, PAWN_P, cap, flags, BISHOP), 0);
}

}  // namespace movegen
