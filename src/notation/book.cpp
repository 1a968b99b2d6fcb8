#include "notation/book.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iostream>

void BookRecord::toBytes(unsigned char* p) const {
    for (int i = 0; i < 4; ++i) p[i] = (key1 >> (8 * i)) & 255;
    for (int i = 0; i < 4; ++i) p[4 + i] = (key2 >> (8 * i)) & 255;
    p[8] = count & 255;
    p[9] = count >> 8;
    p[10] = sideFlag;
    p[11] = reserved;
}

BookRecord BookRecord::fromBytes(const unsigned char* p) {
    BookRecord r;
    for (int i = 0; i < 4; ++i) r.key1 |= uint32_t(p[i]) << (8 * i);
    for (int i = 0; i < 4; ++i) r.key2 |= uint32_t(p[4 + i]) << (8 * i);
    r.count = uint16_t(p[8] | p[9] << 8);
    r.sideFlag = p[10];
    r.reserved = p[11];
    return r;
}

bool bookOrder(const BookRecord& a, const BookRecord& b) {
    if (a.key1 != b.key1) return a.key1 < b.key1;
    if (a.key2 != b.key2) return a.key2 < b.key2;
    // Colour codes: black 1 before white 2, so the side flag set comes first.
    return (a.sideFlag & 1) > (b.sideFlag & 1);
}

namespace {

// A record Zelk writes: side flag 0 or 1, the reserved byte 0.
bool zelkValid(const unsigned char* p) { return p[10] <= 1 && p[11] == 0; }
bool zelkOrdered(const unsigned char* a, const unsigned char* b) {
    return !bookOrder(BookRecord::fromBytes(b), BookRecord::fromBytes(a));
}

// A Polyglot move: bit 15 clear, a promotion code up to 4 (queen), two
// different squares; move 0 is allowed (readers skip it).
bool polyglotValid(const unsigned char* p) {
    const unsigned move = unsigned(p[8]) << 8 | p[9];
    return move == 0 ||
           (move >> 15 == 0 && (move >> 12 & 7) <= 4 && (move & 63) != (move >> 6 & 63));
}
bool polyglotOrdered(const unsigned char* a, const unsigned char* b) {
    return std::lexicographical_compare(a, a + 8, b, b + 8) || std::equal(a, a + 8, b);
}

}  // namespace

bool Book::setBookFile(const std::string& path) {
    if (file.is_open()) file.close();
    file.clear();
    fileFormat = NONE;
    refusedContent = false;
    // Unbuffered: a probe reads 12 bytes, so a buffer refill per seek would
    // only read data that the next seek throws away.
    file.rdbuf()->pubsetbuf(nullptr, 0);
    // A folder opens like a file here but holds no records.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    file.open(path, std::ios::binary);
    if (!file.is_open()) return false;
    file.seekg(0, std::ios::end);
    fileSize = file.tellg();
    if (fileSize < 0) fileSize = 0;
    // Zelk's records first: its books stay read exactly as before (a file
    // without a whole record is an empty Zelk book, a stray tail is ignored).
    // Polyglot books are whole entries.
    if (sampleRecords(BookRecord::SIZE, zelkValid, zelkOrdered)) {
        fileFormat = ZELK;
    } else if (fileSize % PolyglotEntry::SIZE == 0 &&
               sampleRecords(PolyglotEntry::SIZE, polyglotValid, polyglotOrdered)) {
        fileFormat = POLYGLOT;
    } else {
        file.close();
        refusedContent = true;
        return false;
    }
    file.clear();
    return true;
}

bool Book::sampleRecords(int size, bool (*valid)(const unsigned char*),
                         bool (*ordered)(const unsigned char*, const unsigned char*)) {
    // A small book is read whole; of a large one, windows spread over the
    // file: a file of another kind fails within a few records.
    constexpr std::streamoff WHOLE = 4096, WINDOWS = 64, WINDOW = 64;
    const std::streamoff n = fileSize / size;
    const std::streamoff windows = n <= WHOLE ? 1 : WINDOWS, length = n <= WHOLE ? n : WINDOW;
    std::vector<unsigned char> buf(static_cast<size_t>(length * size));
    for (std::streamoff w = 0; w < windows; ++w) {
        const std::streamoff first = windows == 1 ? 0 : w * (n - length) / (windows - 1);
        file.clear();
        file.seekg(first * size, std::ios::beg);
        if (!file.read(reinterpret_cast<char*>(buf.data()),
                       static_cast<std::streamsize>(buf.size())))
            return false;
        for (std::streamoff i = 0; i < length; ++i) {
            const unsigned char* p = buf.data() + i * size;
            if (!valid(p) || (i > 0 && !ordered(p - size, p))) return false;
        }
    }
    return true;
}

bool Book::findPosition(BookRecord& rec) {
    if (!file.is_open() || fileFormat != ZELK) return false;
    file.clear();  // a previous look-up may have left end of file
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0) return false;
    const std::streamoff n = size / BookRecord::SIZE;
    return binSearch(rec, 0, n > INT_MAX ? INT_MAX - 1 : static_cast<int>(n) - 1);
}

bool Book::binSearch(BookRecord& rec, int low, int high) {
    while (low <= high) {
        const int mid = static_cast<int>((static_cast<long long>(low) + high) / 2);
        unsigned char buf[BookRecord::SIZE] = {};
        file.clear();
        file.seekg(static_cast<std::streamoff>(mid) * BookRecord::SIZE, std::ios::beg);
        if (!file.read(reinterpret_cast<char*>(buf), BookRecord::SIZE)) return false;
        const BookRecord found = BookRecord::fromBytes(buf);
        if (bookOrder(found, rec)) {
            low = mid + 1;
        } else if (bookOrder(rec, found)) {
            high = mid - 1;
        } else {
            rec.count = found.count;
            return true;
        }
    }
    return false;
}

bool Book::createBook(const std::string& path, std::vector<BookRecord>& records) {
    std::cout << std::endl << "Creating book: " << path << std::endl;
    std::cout << "Sorting data ... ";
    std::sort(records.begin(), records.end(), bookOrder);
    std::cout << "OK" << std::endl;

    std::cout << "Counting duplicates ... ";
    std::vector<BookRecord> merged;
    for (const BookRecord& r : records) {
        if (merged.empty() || !merged.back().samePosition(r))
            merged.push_back(r);
        else if (merged.back().count < 65535)
            ++merged.back().count;
    }
    std::cout << "OK" << std::endl;

    std::cout << "Writing data ... ";
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f.is_open()) {
        std::cout << std::endl
                  << "ERROR in book" << std::endl
                  << "Couldn't open " << path << std::endl;
        return false;
    }
    unsigned char buf[BookRecord::SIZE];
    for (const BookRecord& r : merged) {
        r.toBytes(buf);
        f.write(reinterpret_cast<const char*>(buf), BookRecord::SIZE);
    }
    f.close();
    if (!f) {  // a full disk: the book is incomplete
        std::cout << std::endl
                  << "ERROR in book" << std::endl
                  << "Couldn't write " << path << std::endl;
        return false;
    }
    std::cout << "OK" << std::endl << std::endl;
    return true;
}
