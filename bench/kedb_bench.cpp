// Time to build the KPK database by retrograde analysis, and the wins it finds.
#include <chrono>
#include <iostream>
#include <sstream>
#include <string>

#include "eval/kedb.h"

// Builds the KPK database five times with its printed output captured, and reports the fastest
// build. The wins are then counted from the bits that the last build left in the shared object.
int main() {
    KEDB& db = KEDB::kedbObject;
    double best = 1e9;
    std::string report;
    for (int run = 0; run < 5; ++run) {
        std::ostringstream sink;
        std::streambuf* old = std::cout.rdbuf(sink.rdbuf());
        const auto t0 = std::chrono::steady_clock::now();
        db.create_kpk_db();
        const auto t1 = std::chrono::steady_clock::now();
        std::cout.rdbuf(old);
        // The minimum is the run least disturbed by other load on the machine.
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        report = sink.str();
    }
    long wins = 0;
    for (uint32_t w : db.bits) wins += __builtin_popcount(w);
    // Searches from the end, so the line shown is the last one of its kind in the last run's
    // report.
    const size_t at = report.rfind("Won Positions = ");
    std::cout << "KPK build (analysis and file): best of 5 = " << best << " ms" << std::endl;
    std::cout << "won positions (files a-d, both sides to move): " << wins << std::endl;
    if (at != std::string::npos)
        std::cout << "last report line of the phases: "
                  << report.substr(at, report.find('\n', at) - at) << std::endl;
}
