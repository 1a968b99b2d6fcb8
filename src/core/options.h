#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class IniFileManager;

// Search and evaluation features beyond the classic engine. Each has an
// "sset" letter, never one of sset's own n, e, f and c; with all of them off
// the engine is the classic one. The default set holds those that won their
// match against the build before them (bench/sprt.md). To add one: a name in
// Id and a row in table.
class Features {
  public:
    enum Id : int {
        LMR,          // late-move reductions
        NULL_ADAPT,   // null move gated on the evaluation, reduction by depth and margin
        RFP,          // reverse futility (static null move)
        EVAL_FUTIL,   // futility of quiet moves on the static evaluation
        LMP,          // late-move pruning
        SEE_PRUNE,    // losing captures and quiet moves pruned by exchange value
        HISTORY,      // history with gravity and maluses, counter moves
        SAFE_CHECK,   // check extension only for checks that keep the material
        QS_EVASIONS,  // check evasions in the quiescence
        IIR,          // internal iterative reduction without a hash move
        EVAL_EXTRA,   // evaluation: attacks on the king zone, knight and queen mobility
        TIME_MGMT,    // soft target, hard limit and iteration decisions under a clock
        PASSERS,      // evaluation: passed pawns by the kings' distances and the path ahead
        TUNED_EVAL,   // evaluation numbers fitted to self-play results (tools/tuner)
        PAWN_PUSH,    // passed-pawn pushes and pushes to the 6th/7th neither pruned nor reduced
        NULL_VERIFY,  // adaptive null move: reduction capped at half the depth, verified when deep
        KING_DANGER,  // evaluation: attackers, safe checks and weak squares at the king, quadratic
        THREATS,      // evaluation: attacked and unguarded pieces, outposts, rooks on the seventh
        KING_LMR,     // late-move reductions two plies smaller for moves next to the enemy king
        NULL_FEW,     // adaptive null move: three plies' reduction at most with two pieces or fewer
        CONT_HIST,    // continuation history in the ordering, reductions scaled by the history
        PV_FULL,      // late-move reductions: none for the second and third moves of a PV node
        IMPROVING,    // evaluation rising since two plies back: pruning margins by that trend
        CORRECTION,   // static evaluation corrected by the searched scores of its pawn structure
        SINGULAR,     // the hash move extended when every other move fails well below its score
        MULTI_CUT,    // with SINGULAR: a node cut off when another move also beats beta
        CAPTURE_LMR,  // with LMR: captures that lose material by exchange reduced as well
        ASPIRATION,   // a root window that fails widens step by step instead of opening at once
        HASH_CAP_LMR,  // with LMR: quiet moves a ply more reduced when the hash move is a capture
        TT_EVAL,       // the static evaluation replaced by a hash score whose bound lies beyond it
        HIST_PRUNE,    // with history: quiet late moves of a bad history dropped near the leaves
        PROBCUT,       // a capture that beats beta by a margin at reduced depth cuts the node
        COUNT
    };
    struct Info {
        char letter;
        const char* label;  // as the "sset" listing shows it
        bool byDefault;
    };
    static constexpr Info table[COUNT] = {
        {'l', "Late-move reduct.", true},  {'u', "Adaptive nullmove", true},
        {'r', "Reverse futility", true},   {'a', "Eval futility", true},
        {'p', "Late-move pruning", true},  {'s', "SEE pruning", false},
        {'h', "History+counters", true},   {'k', "Safe-check ext.", true},
        {'q', "QS check evasions", false}, {'i', "Internal iter.red.", false},
        {'v', "King attack+mobil.", true}, {'t', "Time management", true},
        {'x', "Passed pawns+kings", true}, {'w', "Tuned weights", true},
        {'d', "Pawn pushes kept", true},   {'m', "Null verification", true},
        {'g', "King danger", false},       {'o', "Threats+outposts", false},
        {'z', "King-zone LMR", false},     {'y', "Endgame null cap", true},
        {'j', "Cont. history", true},      {'b', "PV top-3 no LMR", true},
        {'I', "Improving eval", false},    {'P', "Eval correction", false},
        {'S', "Singular ext.", false},     {'C', "Multi-cut", false},
        {'L', "Losing-capture LMR", true}, {'A', "Aspiration widen.", true},
        {'T', "Hash-capture LMR", false},  {'E', "Hash-bound eval", false},
        {'H', "History pruning", false},   {'B', "ProbCut", false},
    };
    // sset reads n, e, f and c as its own switches before any feature letter.
    static constexpr bool lettersFree() {
        for (const Info& f : table)
            if (f.letter == 'n' || f.letter == 'e' || f.letter == 'f' || f.letter == 'c')
                return false;
        return true;
    }
    // The sset listing pads each label to this width and would cut a longer one.
    static constexpr std::size_t LABEL_WIDTH = 18;
    static constexpr bool labelsFit() {
        for (const Info& f : table)
            if (std::string_view(f.label).size() > LABEL_WIDTH) return false;
        return true;
    }
    static constexpr std::array<bool, COUNT> defaults() {
        std::array<bool, COUNT> d{};
        for (int i = 0; i < COUNT; ++i) d[i] = table[i].byDefault;
        return d;
    }
    static std::array<bool, COUNT> on;

    static bool is(Id id) { return on[id]; }
    // Classic: every feature off; otherwise the default set.
    static void setClassic(bool classic);
    // True when no feature is on.
    static bool classic();
    // The feature of an "sset" letter, or -1.
    static int byLetter(char letter);
    // Applies switches written as for "sset" ("c+l-r+"): feature letters and
    // c. False, with nothing changed, for any other text.
    static bool apply(const std::string& text);
};
static_assert(Features::lettersFree(), "a feature letter that sset takes as its own switch");
static_assert(Features::labelsFit(), "a feature label wider than the sset listing");

// The global settings: built-in defaults, overridden once from "zelk.ini".
class GlobalGameOptions {
  public:
    static GlobalGameOptions* getHandle();

    std::string fenDirectory;
    std::string bookDirectory;
    std::string epdDirectory;
    std::string pgnDirectory;
    int64_t hashSize = 20000000;
    int64_t pawnHashSize = 4000000;
    bool useBook = false;
    std::string standardBookName = "std_open.bin";
    int xboardMode = 0;  // 1 XBoard, 2 UCI
    bool logging = true;
    bool ponder = true;
    bool post = true;
    bool resign = true;
    bool loadKEDB = true;
    // What the front end's delay costs per move (ms); clock budgets keep it in reserve.
    int64_t moveOverhead = 20;
    static constexpr int64_t maxMoveOverhead = 5000;

    // Configuration file helpers.
    bool readVal(const std::string& key, std::string& value, IniFileManager& ini);
    static int64_t getDVal(std::string text);
    // Reads a size: digits with an optional sign, or megabytes with an M (a
    // fraction allowed there); false for anything else. Saturates at maxSize.
    static bool parseSize(const std::string& text, int64_t& bytes);
    // Reads a move overhead: whole milliseconds, 0 to maxMoveOverhead.
    static bool parseMilliseconds(const std::string& text, int64_t& ms);
    static constexpr int64_t maxSize = int64_t(1) << 60;

  private:
    GlobalGameOptions();
    void readConfig();        // reads "zelk.ini" and prints the echo lines
    bool missingIni = false;  // no zelk.ini: the keys are not reported one by one
};
