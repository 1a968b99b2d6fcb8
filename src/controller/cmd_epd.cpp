// Test suites: "runepd" (EPD positions under a time limit) and "testmo"
// (move ordering over FEN positions at a fixed depth).
#include <fstream>
#include <iomanip>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/hash.h"
#include "controller/controller.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "notation/notation.h"
#include "search/search.h"

namespace {

using StringTools::trim;

const std::string SEPARATOR_69(69, '-');
const std::string SEPARATOR_78(78, '-');

// A batch search ends only on its time or depth: input typed meanwhile, or the
// end of input, waits until the command is done.
class BatchSearch {
  public:
    // The old flag is restored by the destructor, so polling comes back even when a command leaves
    // by an exception.
    explicit BatchSearch(Search* s) : search(s), saved(s->pollInput) { s->pollInput = false; }
    ~BatchSearch() { search->pollInput = saved; }
    BatchSearch(const BatchSearch&) = delete;
    BatchSearch& operator=(const BatchSearch&) = delete;

  private:
    Search* search;
    bool saved;
};

// First word (up to a blank or tab) and the trimmed rest.
void splitWord(const std::string& text, std::string& word, std::string& rest) {
    // Expects trimmed text: a leading blank would give an empty word. The word is written before
    // the rest is cut, so text and rest may be the same string, as in parseEpdArgs, but text and
    // word may not.
    const size_t cut = text.find_first_of(" \t");
    word = text.substr(0, cut);
    rest = cut == std::string::npos ? std::string() : trim(text.substr(cut));
}

// A line of a file edited on Windows reads like the same line with LF.
bool nextLine(std::ifstream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The text of the line's id operation, or false when it has none.
bool idText(const std::string& line, std::string& id) {
    // The four characters searched for include the opening quote, so at + 4 is the first character
    // of the text. Without a closing quote the remainder of the line is taken.
    const size_t at = line.find("id \"");
    if (at == std::string::npos) return false;
    const size_t start = at + 4, end = line.find('"', start);
    id = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

// Sums over one run. solutionTime is in milliseconds, and unsolvedDepth adds up the depths reached
// in unsolved positions, to be averaged in the report.
struct EpdTotals {
    int tested = 0, solved = 0, mates = 0;
    long solutionTime = 0, unsolvedDepth = 0;
    double nodes = 0, cutoffs = 0, firstCutoffs = 0;
};

// runepd [+] <file> <secs> [id]
struct EpdArgs {
    bool plus = false;
    // The filter "*" lets all lines through. timeText keeps the time as typed, for the line in
    // results.unl.
    std::string fileName, baseName, path, timeText, filter = "*";
    int seconds = 0;
};

// For "+ wac.epd 5 WAC.00" this gives plus = true, fileName "wac.epd", timeText "5" and filter
// "WAC.00". Without the plus sign the first word is already the file name.
EpdArgs parseEpdArgs(const std::string& arg) {
    EpdArgs a;
    std::string word, rest;
    splitWord(trim(arg), word, rest);
    a.plus = word == "+";
    if (a.plus)
        splitWord(rest, a.fileName, rest);
    else
        a.fileName = word;
    const size_t cut = rest.find_first_of(" \t");
    if (cut == std::string::npos) {
        a.timeText = rest;
    } else {
        a.timeText = rest.substr(0, cut);
        a.filter = trim(rest.substr(cut));
    }
    a.seconds = StringTools::toInt(a.timeText);
    // Refused here, before the run truncates loser.epd or changes the controller's time settings.
    if (a.seconds <= 0) throw BadCmdException("Illegal value for time.", 2);
    a.path = GlobalGameOptions::getHandle()->epdDirectory + a.fileName;
    // Both kinds of slash count as separators. The bare name begins the name of the times file,
    // which therefore lands in the working directory and not beside the suite.
    const size_t slash = a.fileName.find_last_of("/\\");
    a.baseName = slash == std::string::npos ? a.fileName : a.fileName.substr(slash + 1);
    return a;
}

// The files a run writes as it goes: unsolved lines, with + the solution times.
struct EpdOutputs {
    std::ofstream loser, times;
    std::string timesName;

    // Opening truncates loser.epd, so the unsolved lines of an earlier run are gone from here on.
    // The times file is opened just for a run with +.
    explicit EpdOutputs(const EpdArgs& a)
        : loser("loser.epd", std::ios::trunc), timesName(a.baseName + timeDateString()) {
        if (a.plus) times.open(timesName, std::ios::trunc);
        // A file that cannot be written is said now and again at the end, where a
        // written file would be reported; the suite runs all the same.
        if (!loser.is_open()) out << "Error - Couldn't write file: loser.epd" << std::endl;
        if (a.plus && !times.is_open())
            out << "Error - Couldn't write file: " << timesName << std::endl;
    }
};

// Sets the board up from line `number`; false (said) when the line is skipped.
bool setUpEpdLine(const std::string& line, int number, const std::string& path, Board* pos,
                  std::string& id, Notation::OpCodeEnum& opcode, std::vector<Move>& moves) {
    // Parsing fills id, opcode and moves and sets up the board. A line needs both an operation,
    // best move or avoid move, and at least one move for it; otherwise it is skipped and does not
    // count as tested.
    if (!Notation::load_epdline(line, id, opcode, moves, pos)) {
        out << "ERROR IN " << path << std::endl;
        out << "COULDN'T PARSE LINE " << number << std::endl;
        out << SEPARATOR_69 << std::endl;
        return false;
    }
    if (opcode == Notation::OPCODE_NONE) {
        out << "WARNING" << std::endl;
        out << "DID NOT FIND AM OR BM IN LINE " << number << "   SKIPPING" << std::endl;
        return false;
    }
    if (moves.empty()) {
        out << "WARNING" << std::endl;
        out << "NO MOVES IN LINE " << number << "   SKIPPING" << std::endl;
        return false;
    }
    return true;
}

// Searches the set-up position, reports the result and counts it.
void runEpdPosition(Search* engine, long ms, const std::string& line, const std::string& id,
                    bool best, const std::vector<Move>& moves, bool plus, EpdOutputs& files,
                    EpdTotals& t) {
    out << std::endl << "    ***** POSITION: " << id << " *****" << std::endl << std::endl;
    out << "EPD: " << line << std::endl << std::endl;

    int depth = 0;
    // -1 stands for no solution time and is kept out of the sum below.
    long solvedTime = -1;
    const int score = engine->go(ms, depth, false, 500, &moves, solvedTime, best);
    ++t.tested;
    // Scores above 9500 count as mates; the number appears in results.unl but not in the console
    // statistics.
    if (score > 9500) ++t.mates;
    if (solvedTime != -1) t.solutionTime += solvedTime;
    t.nodes += double(engine->nodes + engine->qnodes);
    t.cutoffs += double(engine->betaCutoffs);
    t.firstCutoffs += double(engine->firstMoveCutoffs);

    const Move played = engine->pv[0][0].move;
    out << std::endl << "TEST SUITE NO." << t.tested << "   ID = " << id << std::endl << std::endl;
    out << "TYPE        = " << (best ? "best move" : "avoid move") << std::endl;
    out << "MOVELIST    = ";
    for (const Move& m : moves) out << m.toString() << ' ';
    out << std::endl;
    out << "ENGINE MOVE = " << played.toString() << std::endl;
    out << "STATUS      = ";
    // For a best-move line the played move must be in the list, for an avoid-move line it must
    // not. If the list holds one move to avoid and the engine plays another, false == false makes
    // it a success.
    if (moveInList(played, moves) == best) {
        out << "SUCCESS :)" << std::endl;
        if (plus) files.times << solvedTime << '\n';
        ++t.solved;
    } else {
        out << "NO SUCCESS :(" << std::endl;
        files.loser << line << '\n';
        // An unsolved position gets -1, so the times file has one line per tested position, in
        // suite order.
        if (plus) files.times << -1 << '\n';
        t.unsolvedDepth += depth;
    }
    out << SEPARATOR_69 << std::endl;
}

// The statistics, the line of results.unl with +, and every file that failed.
void reportEpdRun(const EpdArgs& a, const EpdTotals& t, EpdOutputs& files, const Board* pos) {
    // The file is closed before fail() is asked, because buffered lines may reach the disk only at
    // close and an error would show up no earlier.
    const bool loserWritten = files.loser.is_open() && (files.loser.close(), !files.loser.fail());
    // Without + there is no times file to write, which counts as written so that it is not
    // reported as a failure.
    const bool timesWritten =
        !a.plus || (files.times.is_open() && (files.times.close(), !files.times.fail()));

    const int unsolved = t.tested - t.solved;
    const double averageDepth = unsolved > 0 ? double(t.unsolvedDepth) / unsolved : 0;
    const bool depthShown = unsolved > 0 && averageDepth > 0;
    out << std::endl << std::endl << "STATISTIC FOR " << a.path << std::endl << std::endl;
    out << "SCORE                        = " << t.solved << "/" << t.tested << std::endl;
    out << "AVER. DEPTH IN UNSOLVED POS. = ";
    if (depthShown)
        out << averageDepth << std::endl;
    else
        out << "-" << std::endl;
    // CmdTestMO leaves this stream in fixed format, so that is cleared first. Precision 2 then
    // means two significant digits: 3500 ms prints as 3.5.
    out.unsetf(std::ios::floatfield);
    out << std::setprecision(2);
    out << "TIME                         = " << double(t.solutionTime) / 1000 << std::endl;
    std::string unwritten;
    if (loserWritten)
        out << std::endl << "Loser-positions written to 'loser.epd'." << std::endl;
    else
        unwritten = "loser.epd";
    if (!timesWritten) unwritten += (unwritten.empty() ? "" : ", ") + files.timesName;
    if (a.plus) {
        // Opened for appending, so runs with + add up to a table of one line per run.
        std::ofstream results("results.unl", std::ios::app);
        results << std::fixed << std::setprecision(2);
        // The multiplication comes before the integer division: 1048576 entries give 16, and fewer
        // than 65536 give 0.
        results << a.baseName << "||zelk|0.19|" << pos->hashTable->maxEntries * 16 / 1048576 << "||"
                << dateString() << '|' << t.tested << '|' << t.solved << '|' << a.timeText << '|';
        // When there is no average depth the field stays empty, but its bars are still written, so
        // later fields keep their place.
        if (depthShown) results << averageDepth;
        results << '|' << (t.tested > 0 ? t.nodes / t.tested : 0) << '|'
                << double(t.solutionTime) / 1000 << '|' << t.mates << '|'
                << percentOf(t.firstCutoffs, t.cutoffs) << '|' << files.timesName << '\n';
        results.close();
        if (!results.fail())
            out << "Result appended to 'results.unl'." << std::endl;
        else
            unwritten += (unwritten.empty() ? "" : ", ") + std::string("results.unl");
    }
    // Thrown last, after the statistics and the other files are done, so one unwritable file costs
    // no other result.
    if (!unwritten.empty()) throw BadCmdException("Couldn't write file: " + unwritten, 3);
}

}  // namespace

// The arguments are checked and the suite is opened before EpdOutputs is built, so a mistyped file
// name leaves the old loser.epd intact.
void Controller::CmdRunEPD::execute(std::string& arg) {
    const EpdArgs a = parseEpdArgs(arg);
    std::ifstream suite(a.path);
    if (!suite.is_open()) throw BadCmdException("Couldn't open file.", 3);
    owner->timeMode = 0;
    // Seconds become milliseconds, the limit for each search. The value stays in the controller
    // after the run, and a later new command copies it into the clock.
    owner->baseTime = int64_t(a.seconds) * 1000;
    EpdOutputs files(a);

    BatchSearch batch(owner->search);
    EpdTotals t;
    std::string line, id;
    // The number also counts empty and filtered lines, so messages give the line's true place in
    // the file.
    for (int number = 1; nextLine(suite, line); ++number) {
        if (line.empty()) continue;
        // The filter is a case-sensitive substring: "WAC.00" keeps WAC.001 and drops WAC.010. A
        // line without an id is not dropped, since idText returns false for it.
        if (a.filter != "*" && idText(line, id) && id.find(a.filter) == std::string::npos) continue;
        Notation::OpCodeEnum opcode;
        std::vector<Move> moves;
        if (!setUpEpdLine(line, number, a.path, owner->board, id, opcode, moves)) continue;
        runEpdPosition(owner->search, long(owner->baseTime), line, id,
                       opcode == Notation::OPCODE_BM, moves, a.plus, files, t);
    }
    suite.close();
    reportEpdRun(a, t, files, owner->board);
}

// Expects a file name and a depth. Unlike runepd, it stops at the first position that cannot be
// loaded, so the averages cover the whole file or are not printed.
void Controller::CmdTestMO::execute(std::string& arg) {
    std::string word, rest;
    splitWord(trim(arg), word, rest);
    const int depth = StringTools::toInt(rest);
    if (depth <= 0) throw BadCmdException("Illegal value for depth.", 2);
    const std::string path = GlobalGameOptions::getHandle()->fenDirectory + word;
    std::ifstream file(path);
    if (!file.is_open()) throw BadCmdException("Couldn't open file.", 3);

    Board* pos = owner->board;
    Search* searcher = owner->search;
    BatchSearch batch(searcher);
    int positions = 0;
    double fullWidth = 0, quiescence = 0, cutoffs = 0, firstCutoffs = 0;
    int64_t micros = 0;
    std::string line;
    for (int number = 1; nextLine(file, line); ++number) {
        if (line.empty()) continue;
        if (!pos->load_fen(line))
            throw BadCmdException(
                "Illegal FEN position in " + path + ", line " + std::to_string(number), 3);
        pos->gen(0, true);
        // Extensions are off for this search and switched on again right after it, so later
        // searches in the same session have them.
        searcher->extensionsOn = false;
        int reached = 0;
        long solvedTime = -1;
        // The clock runs around the search alone; loading the position and generating its moves do
        // not count towards the speed.
        const int64_t start = monotonic_us();
        // The depth is the intended end of the search; 1800000 ms, half an hour, is the time
        // limit. No solution moves are passed, so solvedTime is not used afterwards.
        searcher->go(1800000, reached, false, depth, nullptr, solvedTime, true);
        micros += monotonic_us() - start;
        searcher->extensionsOn = true;
        ++positions;
        fullWidth += double(searcher->nodes);
        quiescence += double(searcher->qnodes);
        cutoffs += double(searcher->betaCutoffs);
        firstCutoffs += double(searcher->firstMoveCutoffs);
    }

    out << std::endl << SEPARATOR_78 << std::endl << "RESULTS:" << std::endl;
    out << std::fixed << std::setprecision(1) << std::right << std::endl;
    out << "FEN filename                   = " << path << std::endl;
    out << "Searched with depth            = " << depth << std::endl;
    out << "#Positions                     = " << positions << std::endl;
    const double count = positions > 0 ? positions : 1;  // an empty file averages to 0
    out << "Average Nodes (w/o quiescence) = " << fullWidth / count << std::endl;
    out << "Average Nodes (quiescence)     = " << quiescence / count << std::endl;
    // Precision 2 stays in force for the lines that follow, while the node averages above are
    // printed with one decimal.
    out << "Beta cutoffs on first move     = " << std::setprecision(2)
        << percentOf(firstCutoffs, cutoffs) << "%" << std::endl;
    out << "NPS                            = " << perSecond(fullWidth + quiescence, micros)
        << " N/sec" << std::endl;
    out << "Total time used                = " << double(micros) / 1e6 << " sec" << std::endl;
    out << SEPARATOR_78 << std::endl << std::endl;
}
