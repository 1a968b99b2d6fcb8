#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class Board;
class Move;

// One book position as stored in the file: 12 bytes, little-endian.
struct BookRecord {
    static constexpr int SIZE = 12;

    uint32_t key1 = 0;     // the board's z1
    uint32_t key2 = 0;     // the board's z2
    uint16_t count = 0;    // times the position was collected
    uint8_t sideFlag = 0;  // 1 when black is to move
    uint8_t reserved = 0;

    // A look-up record with count 1 (bytes 8-11 read 1 or 65537).
    static BookRecord of(uint32_t z1, uint32_t z2, bool blackToMove) {
        return {z1, z2, 1, uint8_t(blackToMove ? 1 : 0), 0};
    }
    void toBytes(unsigned char* p) const;
    static BookRecord fromBytes(const unsigned char* p);
    // Whether two records name the same position (keys and side).
    bool samePosition(const BookRecord& o) const {
        return key1 == o.key1 && key2 == o.key2 && (sideFlag & 1) == (o.sideFlag & 1);
    }
};

// File order: first key, second key, then black to move before white.
bool bookOrder(const BookRecord& a, const BookRecord& b);

// One entry of a Polyglot book: 16 bytes, big-endian, sorted by key; one
// entry per book move of a position.
struct PolyglotEntry {
    static constexpr int SIZE = 16;

    uint64_t key = 0;
    uint16_t move = 0;  // to file 0-2, to row 3-5, from file 6-8, from row 9-11, promotion 12-14
    uint16_t weight = 0;
    uint32_t learn = 0;

    static PolyglotEntry fromBytes(const unsigned char* p);
    void toBytes(unsigned char* p) const;
};

// The opening book file: Zelk's own sorted records (positions after a book
// move, with counts) or a Polyglot book (moves of a position, with weights),
// told apart by the content and searched by seeks and reads.
class Book {
  public:
    enum Format { NONE, ZELK, POLYGLOT };

    Book() = default;
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    // ---- reading ----
    // Opens a book file in place of the current one; whether it is open as a
    // book of either format. A file of neither format is closed again, and
    // refused() tells that apart from a file that cannot be opened.
    bool setBookFile(const std::string& path);
    bool isOpen() const { return file.is_open(); }
    Format format() const { return fileFormat; }
    bool refused() const { return refusedContent; }
    // Zelk books: looks the record's position up; on success its count
    // becomes the file's.
    bool findPosition(BookRecord& rec);
    // Binary search over the records low..high of the open file.
    bool binSearch(BookRecord& rec, int low, int high);

    // ---- writing ----
    // Sorts the records, merges equal ones into counts (at most 65535) and
    // writes the file; reorders the vector.
    static bool createBook(const std::string& path, std::vector<BookRecord>& records);

    // ---- Polyglot books ----
    static const uint64_t polyglotRandom[781];
    // The Polyglot key of the board's position.
    static uint64_t polyglotKey(const Board& b);
    // A move of the position as Polyglot stores it (castling as king takes rook).
    static uint16_t polyglotMove(Move m);
    // The entries of a key in file order, at most max of them; their number.
    int polyglotEntries(uint64_t key, PolyglotEntry* out, int max);

  private:
    // Whether the file's records read as records of one format: each sampled
    // record valid, and each in order after the one before it.
    bool sampleRecords(int size, bool (*valid)(const unsigned char*),
                       bool (*ordered)(const unsigned char*, const unsigned char*));
    bool readEntry(std::streamoff index, PolyglotEntry& e);

    std::ifstream file;
    std::streamoff fileSize = 0;
    Format fileFormat = NONE;
    bool refusedContent = false;
};
