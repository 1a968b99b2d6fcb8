// The commands that let the engine think: go, analyze, and the clock and
// search settings they use.
#include <algorithm>
#include <string>

#include "board/board.h"
#include "controller/controller.h"
#include "core/options.h"
#include "core/teestream.h"
#include "core/tools.h"
#include "search/search.h"

namespace {

using StringTools::toInt;
using StringTools::trim;

// Waiting long enough for any analysis: until input arrives.
constexpr long ANALYZE_MS = 36000000;
// Longer than any game: seconds beyond this are refused, not wrapped.
constexpr int64_t MAX_SECONDS = 100000000;

// Reads seconds with an optional fraction ("1.5", "0.05") into ms, rounded;
// false when the text holds anything else. With `lenient` it reads like
// atoi: leading blanks, a sign, and up to the first other character (the
// number's absence reads as 0).
bool secondsToMs(const std::string& text, int64_t& ms, bool lenient) {
    size_t i = 0;
    if (lenient)
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t whole = 0, milli = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        whole = std::min(MAX_SECONDS + 1, whole * 10 + (text[i] - '0'));
    if (i < text.size() && text[i] == '.') {
        static constexpr int64_t weight[3] = {100, 10, 1};
        int place = 0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits, ++place) {
            const int d = text[i] - '0';
            if (place < 3)
                milli += d * weight[place];
            else if (place == 3 && d >= 5)
                milli += 1;  // rounded to the nearest millisecond
        }
    }
    if (!lenient && (digits == 0 || i != text.size())) return false;
    if (whole > MAX_SECONDS) return false;
    ms = whole * 1000 + milli;
    if (negative) ms = -ms;
    return true;
}

}  // namespace

bool Controller::hasLegalMove() const {
    Board* b = board;
    b->gen(0, true);
    const int mover = b->sideToMove;
    bool any = false;
    for (int i = 0; i < b->stacks[0].moveCount && !any; ++i) {
        b->makemove(b->stacks[0].moves[i]);
        any = !b->kingAttacked(mover);
        b->takebackmove();
    }
    return any;
}

int64_t Controller::baseBudget() const {
    if (timeMode == 0) return baseTime;
    if (movesPerControl != 0) {
        // "new" and "setboard" fill movesLeft; a zero here would divide by zero.
        const int64_t left = movesLeft > 0 ? movesLeft : std::max(movesPerControl, 1);
        int64_t budget = (clock - 6200) / left + increment;
        if (board->recordCount() < 30) budget = budget * 110 / 100;
        return budget;
    }
    const double used = double(baseTime - clock);
    int64_t part;
    if (used < 0)
        part = clock / 50;
    else
        part = int64_t((double(baseTime) * double(baseTime) - used * used) /
                       (double(baseTime) * 50.0));
    int64_t budget = part + (clock >= 10000 ? increment : int64_t(increment) * 70 / 100);
    return budget <= 0 ? 1 : budget;
}

int64_t Controller::usableClock() const {
    const int toGo = movesPerControl == 0 ? 0 : std::max(movesLeft, 1);
    const int64_t kept =
        TimeManager::reserve(increment, toGo, GlobalGameOptions::getHandle()->moveOverhead);
    return std::max<int64_t>(0, clock - kept);
}

int64_t Controller::timeBudget() const {
    int64_t budget = baseBudget();
    if (timeMode == 0) {
        // A fixed time per move is a limit: finish a little before it.
        return std::max<int64_t>(1, budget - std::max<int64_t>(20, budget / 50));
    }
    // Never stake the game on one move, nor plan with the time kept for the
    // front end's delay: at most half of the rest (nothing when none is left:
    // the search then plays its first iteration's move).
    return std::clamp<int64_t>(budget, 0, usableClock() / 2);
}

TimeManager::Plan Controller::timePlan() const {
    if (timeMode == 0 || !Features::is(Features::TIME_MGMT)) return {0, timeBudget()};
    const int toGo = movesPerControl == 0 ? 0 : std::max(movesLeft, 1);
    return TimeManager::plan(clock, increment, toGo, GlobalGameOptions::getHandle()->moveOverhead);
}

void Controller::CmdSearch::execute(std::string&) {
    Controller* c = owner;
    Board* b = c->board;
    b->ensureRecordRoom();
    Move m;
    if (c->useBook) m = c->randomBookMove(true);
    if (m.isNull()) {
        if (!c->hasLegalMove()) {
            b->gen(0, true);
            return;  // a finished game: nothing to play
        }
        const TimeManager::Plan plan = c->timePlan();
        int depth = 0;
        long solved = 0;
        const int64_t t0 = monotonic_ms();
        c->search->nextSoftMs = plan.softMs;
        const int score =
            c->search->go(long(plan.hardMs), depth, false, 500, nullptr, solved, false);
        const int64_t elapsed = monotonic_ms() - t0;
        c->update_resign(score);
        c->clock -= elapsed;
        // At the console nobody else keeps the clock: the increment is added here.
        if (c->timeMode == 1 && GlobalGameOptions::getHandle()->xboardMode != 1)
            c->clock += c->increment;
        m = c->search->pv[0][0].move;
    }
    if (c->movesPerControl != 0) {
        if (--c->movesLeft <= 0) {
            c->movesLeft = c->movesPerControl;
            c->clock += c->baseTime;
        }
    }
    // The search leaves a legal move; a stale word would be refused here.
    if (!b->makeSaveMove(m)) {
        b->gen(0, true);
        return;
    }
    b->gen(0, true);
    c->updateStatus();
}

void Controller::CmdAnalyze::execute(std::string&) {
    Board* b = owner->board;
    b->ensureRecordRoom();
    b->gen(0, true);
    int depth = 0;
    long solved = 0;
    owner->search->go(ANALYZE_MS, depth, false, 500, nullptr, solved, false);
    b->gen(0, true);
}

void Controller::CmdLevel::execute(std::string& arg) {
    const std::string text = trim(arg);
    const size_t cut = text.find_first_of(" \t");
    const int moves = toInt(text.substr(0, cut));
    if (moves < 0) throw BadCmdException("Illegal value for number of moves.", 2);
    const std::string rest = cut == std::string::npos ? "" : trim(text.substr(cut));
    const size_t blank = rest.find(' ');
    const std::string baseText = rest.substr(0, blank);
    const std::string incText = blank == std::string::npos ? "" : trim(rest.substr(blank));
    int64_t minutes = 0, seconds = 0;
    const size_t colon = baseText.find(':');
    if (colon == std::string::npos) {
        minutes = toInt(baseText);
    } else {
        minutes = toInt(baseText.substr(0, colon));
        seconds = toInt(baseText.substr(colon + 1));
    }
    const int64_t base = (minutes * 60 + seconds) * 1000;
    if (base <= 0) throw BadCmdException("Illegal value for timecontrol.", 2);
    // XBoard sends fractional increments ("level 0 1 0.5").
    int64_t inc = 0;
    if (!secondsToMs(incText, inc, true)) inc = -1;
    // An increment beyond the int field would wrap: refuse it like a negative one.
    if (inc < 0 || inc > INT32_MAX) throw BadCmdException("Illegal value for increment.", 2);
    owner->movesPerControl = moves;
    owner->baseTime = base;
    owner->timeMode = 1;
    owner->increment = int(inc);
    owner->clock = base;
    owner->movesLeft = moves;
}

void Controller::CmdTime::execute(std::string& arg) {
    const int64_t ms = int64_t(toInt(arg)) * 10;
    if (ms <= 0) throw BadCmdException("Illegal value for timecontrol.", 2);
    owner->clock = ms;
}

void Controller::CmdSetTime::execute(std::string& arg) {
    // Fractions count ("st 1.5" is 1.5 s); anything but a number is refused.
    int64_t ms = 0;
    if (!secondsToMs(trim(arg), ms, false) || ms <= 0)
        throw BadCmdException("Illegal value for time.", 2);
    owner->baseTime = ms;
    owner->timeMode = 0;
}

void Controller::CmdSetSearchOptions::execute(std::string& arg) {
    Search* s = owner->search;
    std::string text = trim(arg);
    while (!text.empty()) {
        const char letter = text[0];
        bool* flag = nullptr;
        const char* syntax = "Illegal syntax for setting search option.";
        const int feature = Features::byLetter(letter);
        bool classic = false;
        switch (letter) {
            case 'n':
                flag = &s->nullMovesOn;
                syntax = "Illegal syntax for setting nullmove option.";
                break;
            case 'e':
                flag = &s->extensionsOn;
                syntax = "Illegal syntax for setting extensions option.";
                break;
            case 'f':
                flag = &s->futilityOn;
                syntax = "Illegal syntax for setting razoring option.";
                break;
            case 'c':
                classic = true;
                syntax = "Illegal syntax for setting classic option.";
                break;
            default:
                if (feature < 0)
                    throw BadCmdException(std::string("Illegal parameter ") + letter, 2);
                flag = &Features::on[feature];
        }
        text.erase(0, 1);
        if (text.empty() || (text[0] != '+' && text[0] != '-')) throw BadCmdException(syntax, 2);
        if (classic)
            Features::setClassic(text[0] == '+');
        else
            *flag = text[0] == '+';
        text = trim(text.substr(1));
    }
    auto onOff = [](bool v) { return v ? "on" : "off"; };
    out << std::endl;
    out << "- Extensions         : " << onOff(s->extensionsOn) << std::endl;
    out << "- Nullmoves          : " << onOff(s->nullMovesOn) << std::endl;
    out << "- Ext.Futil.Pruning  : " << onOff(s->futilityOn) << std::endl;
    // The features beyond the classic engine, each with its letter.
    for (const Features::Info& f : Features::table) {
        std::string label = f.label;
        label.resize(Features::LABEL_WIDTH, ' ');
        out << "- " << label << " " << f.letter << ": " << onOff(Features::on[&f - Features::table])
            << std::endl;
    }
    out << "- Classic engine   c : " << (Features::classic() ? "yes" : "no") << std::endl;
    out << std::endl;
}
