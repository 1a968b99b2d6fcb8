// Book look-ups per second on a book file of a million records (seek and
// read per probe, the file is never loaded).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "notation/book.h"

// Writes a book of 1,000,000 random records, then times 200,000 single look-ups against it. Half
// of the probes are copied from the book's own records and half are fresh random draws, shuffled
// so that the two kinds alternate irregularly. The temporary file has the process id in its name,
// which keeps runs side by side apart, and it is removed after the timing.
int main() {
    constexpr int N = 1000000, PROBES = 200000;
    const std::string name = "bench_book_" + std::to_string(::getpid()) + ".bin";
    std::mt19937 rng(12345);
    std::vector<BookRecord> recs(N);
    for (BookRecord& r : recs) r = BookRecord::of(rng(), rng(), rng() & 1);
    std::vector<BookRecord> probes(recs.begin(), recs.begin() + PROBES / 2);
    for (int i = 0; i < PROBES / 2; ++i) probes.push_back(BookRecord::of(rng(), rng(), rng() & 1));
    std::shuffle(probes.begin(), probes.end(), rng);
    {
        std::ostringstream sink;
        // Hides what the builder prints. The old buffer must go back before the block ends,
        // because cout would otherwise point into the destroyed sink.
        std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
        Book::createBook(name, recs);
        std::cout.rdbuf(old);
    }
    Book book;
    if (!book.setBookFile(name)) {
        std::cerr << "cannot open " << name << std::endl;
        return 1;
    }
    std::cout << "book: " << std::filesystem::file_size(name) / 12 << " records" << std::endl;
    long found = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (BookRecord p : probes) found += book.findPosition(p);
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    std::cout << "look-ups: " << PROBES << " (half present, " << found << " found) in " << s * 1000
              << " ms = " << static_cast<long>(PROBES / s) << " per second" << std::endl;
    std::filesystem::remove(name);
}
