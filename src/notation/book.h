#pragma once
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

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

// The opening book file: sorted records, searched by seeks and reads.
class Book {
  public:
    Book() = default;
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    // ---- reading ----
    // Opens a book file in place of the current one; whether it opened.
    bool setBookFile(const std::string& path);
    bool isOpen() const { return file.is_open(); }
    // Looks the record's position up; on success its count becomes the file's.
    bool findPosition(BookRecord& rec);
    // Binary search over the records low..high of the open file.
    bool binSearch(BookRecord& rec, int low, int high);

    // ---- writing ----
    // Sorts the records, merges equal ones into counts (at most 65535) and
    // writes the file; reorders the vector.
    static bool createBook(const std::string& path, std::vector<BookRecord>& records);

  private:
    std::ifstream file;
};
