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

bool Book::setBookFile(const std::string& path) {
    if (file.is_open()) file.close();
    file.clear();
    // Unbuffered: a probe reads 12 bytes, so a buffer refill per seek would
    // only read data that the next seek throws away.
    file.rdbuf()->pubsetbuf(nullptr, 0);
    // A folder opens like a file here but holds no records.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    file.open(path, std::ios::binary);
    return file.is_open();
}

bool Book::findPosition(BookRecord& rec) {
    if (!file.is_open()) return false;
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
