#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

class Board;
struct ByteBoard;

// King and pawn against king: one bit per position, set when the pawn side
// wins. Positions are normalised so that the pawn is White's, on files a-d.
class KEDB {
  public:
    static KEDB kedbObject;
    static constexpr int WORDS = 8192;
    static constexpr int FILE_BYTES = WORDS * 4;
    static constexpr const char* FILE_NAME = "kedb.kpk";

    // ---- queries ----
    // 1 when the pawn side wins the indexed position, else 0.
    int query_kpk(unsigned index) const {
        return (bits[(index >> 5) & (WORDS - 1)] >> (index & 31)) & 1;
    }
    // Index of a king-and-pawn-against-king position on the board.
    unsigned kpk_index(const Board* b) const;
    // Index of a normalised position: pawn index = row * 4 + file (a-d).
    static constexpr unsigned index(int pawnIndex, int weakKing, int strongKing,
                                    bool strongToMove) {
        return unsigned(pawnIndex) * 8192 + unsigned(weakKing) * 128 + unsigned(strongKing) * 2 +
               (strongToMove ? 1 : 0);
    }

    // ---- files ----
    // Start-up: reads "kedb.kpk", or builds it when it is missing or of the
    // wrong size. An existing file that cannot be read ends the program.
    void load_db();
    // Reads at most WORDS little-endian words; ends the program when the file
    // cannot be read.
    static bool read_db(const std::string& name, uint32_t* words);
    // Writes the words little-endian; the old file is replaced only by a
    // complete new one.
    static bool write_db(const std::string& name, const uint32_t* words, int wordCount);

    // ---- builder ----
    // Work entries: 255 illegal, 254 undecided (ends as a draw), 1 won for White.
    static constexpr int ILLEGAL = 255, UNDECIDED = 254, WON = 1;
    // Phase 0 for side (0 Black, 1 White to move), white king A, black king B,
    // pawn index k (4..27): illegal, White's safe promotion, or undecided.
    static int phase0_entry(int side, int A, int B, int k);
    // Sets up a builder position: no castling, no en passant, ply 1.
    static void load_position(Board* b, int side, const ByteBoard& bb);
    // Retrograde analysis into bits, then writes "kedb.kpk". Every printed
    // line starts with prefix. The board's position is kept.
    bool create_kpk_db(const char* prefix = "");

    bool loaded = false;
    uint32_t bits[WORDS] = {};

  private:
    inline static const char* linePrefix = "";  // in front of the builder's and writer's lines
    inline static bool quiet = false;           // the builder's and writer's lines are dropped
    // Where the builder's and writer's lines go.
    static std::ostream& say();
};
