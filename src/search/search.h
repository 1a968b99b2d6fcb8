#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/move.h"
#include "board/types.h"
#include "search/timeman.h"

class Board;

// A front end that reads its own input and takes the thinking lines while a
// search runs (UCI): it gets every complete line that arrives, where
// otherwise the first waiting byte ends the search.
class SearchListener {
  public:
    virtual ~SearchListener() = default;
    // A line arrived during the search; true ends the search.
    virtual bool lineDuringSearch(const std::string& line) = 0;
    // Standard input has ended during the search (the search ends).
    virtual void inputEnded() = 0;
    // A thinking line, at the moments of the console lines: the checked PV.
    virtual void thinking(int depth, int score, bool failLow, bool failHigh, const Move* pv,
                          int length) = 0;
    // The root is about to search its number-th legal move (1-based).
    virtual void rootMove(Move, int) {}
};

// The search: negascout with quiescence below an iteratively deepened root.
class Search {
  public:
    explicit Search(Board* b);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Sources of principal-variation entries.
    enum PVSource : int { PV_SEARCH = 1, PV_QSEARCH = 2, PV_HASH = 16, PV_END = 32 };
    struct PVEntry {
        Move move;
        int source = PV_END;
    };
    // Mate scores: being mated at ply p scores p - MATE.
    static constexpr int MATE = 100000;
    // Deepest ply the search enters (its stacks and PV rows have MAX_PLY
    // entries); less when the game record has less room left (plyLimit).
    // Nodes this deep return their evaluation.
    static constexpr int MAX_SEARCH_PLY = MAX_PLY / 2 - 16;
    // Most root lines a multi-PV search reports.
    static constexpr int MAX_MULTIPV = 64;

    // ---- entry ----
    // Searches the board's position for at most timeMs; leaves the best move in
    // pv[0][0] and the expected reply in ponderMove. Returns the score.
    int go(long timeMs, int& depthReached, bool ponder, int maxDepth,
           const std::vector<Move>* epdMoves, long& solvedTime, bool bestMoveList);
    // Marks every PV entry PV_END again, as in a fresh table (go starts with it).
    void resetPV();

    // ---- tree search ----
    int negascout(int alpha, int beta, int depth, int ply, bool afterNull, bool inCheck);
    int quiescence(int ply, int alpha, int beta);
    // The quiescence of a side in check (feature QS_EVASIONS).
    int qsEvasions(int ply, int alpha, int beta);
    // Null-move reduction for this depth, or 0 when no null move may be tried.
    int try_null(int beta, int depth) const;
    // The adaptive null move's reduction (feature NULL_ADAPT), or 0.
    int adaptiveNull(int beta, int depth, int staticEval) const;
    // A cut-off's reward to the history counter of m (every mode); the
    // counters stay below HISTORY_LIMIT, all halved when one would pass it.
    void rewardHistory(Move m, int depth);
    // History with gravity (feature HISTORY): bonus, or malus when negative.
    void gravityHistory(Move m, int bonus);
    // Below the killer moves' ordering score (99,999,998) and far from overflow.
    static constexpr int HISTORY_LIMIT = 1 << 24;
    static constexpr int GRAVITY_MAX = 16384;
    // Continuation history (feature CONT_HIST): a gravity counter for each reply
    // by its piece and target square, in a row for each previous move's piece
    // and target square. The counters stay within GRAVITY_MAX, so int16_t.
    static constexpr int CONT_ROW = 8 * 64;
    static constexpr int CONT_SIZE = 8 * 64 * CONT_ROW;
    // Evaluation correction: per side, a running mean of (searched score -
    // static evaluation) by pawn-structure key, in 1/CORR_GRAIN cp, within CORR_MAX.
    static constexpr int CORR_ENTRIES = 16384;
    static constexpr int CORR_GRAIN = 256;
    static constexpr int CORR_MAX = 64 * CORR_GRAIN;
    static int contIndex(Move m) { return m.piece() * 64 + m.to(); }
    int16_t* contRow(Move prev) { return &contHistory[contIndex(prev) * CONT_ROW]; }
    static void gravityContinuation(int16_t* row, Move m, int bonus);
    void swapWithBestScoringMove(int ply, int i);

    // ---- iterative deepening and root ----
    int iter_deep(int maxDepth, const std::vector<Move>* epdMoves, long& solvedTime,
                  bool bestMoveList);
    int rootSearch(int alpha, int beta, int depth, const std::vector<Move>* epdMoves,
                   long& solvedTime, bool bestMoveList, int64_t start);
    void updateEpdTime(long& solvedTime, int64_t start, const std::vector<Move>* epdMoves,
                       bool bestMoveList);
    bool time_up();
    // After a completed iteration: whether the clock allows the next one.
    bool continueDeepening(int score, bool failedLow);

    // ---- output ----
    void dump_pc_san(int depth, int score, bool completed, bool failLow, bool failHigh);
    void dumpStatistics();

    // ---- state ----
    Board* board;
    int64_t nodes = 0, qnodes = 0, betaCutoffs = 0, firstMoveCutoffs = 0, ttHits = 0;
    int mateThreatExt = 0, checkExt = 0, exchangeExt = 0, pawnExt = 0, singleReplyExt = 0,
        futilityPrunes = 0;
    int64_t singularExt = 0;  // hash moves found singular (feature SINGULAR)
    int64_t rootNodes[MAX_MOVES] = {};
    int64_t startTime = 0;    // monotonic milliseconds
    int64_t startMicros = 0;  // the same moment, for the statistics
    bool stop = false;
    double timeLimit = 0;
    int64_t timeChecks = 0;
    uint32_t nodeMask = 32767;
    int ttAge = 0;
    int iterDepth = 0;
    int rootAlpha = -MATE, rootBeta = MATE;
    Move ponderMove;
    bool hasPonderMove = false;
    bool pondering = false;
    std::unique_ptr<PVEntry[][MAX_PLY]> pv;  // MAX_PLY x MAX_PLY, on the heap
    int pvLength[MAX_PLY] = {};
    // Per row, the end of the columns storePV has filled since the last reset:
    // a new search clears only those (and row 0, which the root and the thinking
    // lines fill themselves), not the whole table.
    int pvDirtyEnd[MAX_PLY] = {};
    int lastPrintedScore = MATE;
    bool extensionsOn = true, nullMovesOn = true, futilityOn = true;
    // The soft target of the next go in ms (0: none); go takes it and clears it.
    int64_t nextSoftMs = 0;
    TimeManager timeman;
    bool noOutput = false;
    // The move that refuted each previous move, by its squares (feature HISTORY).
    Move counterMoves[64][64];
    // The continuation history's CONT_SIZE counters (see contRow), on the heap.
    std::unique_ptr<int16_t[]> contHistory;
    // The evaluation correction's 2 * CORR_ENTRIES means, on the heap.
    std::unique_ptr<int32_t[]> corrHistory;
    int32_t& correction(const Board& b);
    // Late-move reductions in sixteenths of a ply, by depth and move number (plies).
    int lmrTable[64][64] = {};
    // The static evaluation at each ply of the current line (-MATE: none).
    int evalAt[MAX_PLY] = {};
    // The move a singular-extension search at each ply leaves out (null: none).
    Move skipAt[MAX_PLY];
    // Whether waiting input ends the search (tests and benchmarks turn it off).
    bool pollInput = true;
    // Deepest ply of this search: MAX_SEARCH_PLY, less when the game record is long.
    int plyLimit = MAX_SEARCH_PLY;
    // Set by a front end that handles input and thinking lines itself (null: none).
    SearchListener* listener = nullptr;
    // The search stops once `nodes` (the count of the thinking lines) reaches this.
    int64_t nodeLimit = INT64_MAX;
    // Clock, input and node limit, checked at every node (the clock every nodeMask + 1).
    bool mustStop() {
        return (((nodes + qnodes) & nodeMask) == 0 && time_up()) || nodes + qnodes >= nodeLimit;
    }
    // Deepest iteration any search may start (the XBoard "sd"); the callers' own limits also hold.
    int depthCap = 500;
    // Deepest ply reached by this search (quiescence included).
    int selDepth = 0;
    // The root move now searched, its number among the legal root moves searched
    // at this iteration (1-based), and the count of the root's legal moves.
    Move rootMove;
    int rootMoveNumber = 0, rootMoveTotal = 0;
    // Root lines to report: 1 is the plain search; more search the best line,
    // then the best line without the moves of the lines before it, and so on.
    int multiPv = 1;
    // The line now searched (0-based) and the root moves it leaves out.
    int pvSlot = 0;
    int excludedCount = 0;
    Move excluded[MAX_MULTIPV];
    // Permille of the transposition table's slots in use (from its first thousand).
    int hashPermille() const;

  private:
    // Copies row ply + 1 behind move m into row ply. Every entry outside row 0
    // that may hold a source other than PV_END is written here.
    void storePV(int ply, Move m, int source);
    // Plays m when it is a legal move of the position (as makeSaveMove does).
    bool playIfLegal(Move m);
    // A legal move of the root position (the first generated), or the null move.
    Move firstLegalRootMove();
    // The number of legal moves of the root position.
    int countLegalRootMoves();
    // The other lines of a multi-PV iteration, after the best one scored `best`.
    void searchOtherLines(int lines, const std::vector<Move>* epdMoves, long& solvedTime,
                          bool bestMoveList, int64_t start);
    bool isExcluded(Move m) const {
        for (int i = 0; i < excludedCount; ++i)
            if (excluded[i].sameAs(m)) return true;
        return false;
    }
    // The stored lines of a multi-PV search: score, and the PV row as it was.
    struct StoredLine {
        int score = 0;
        int length = 0;
        bool valid = false;
        PVEntry row[MAX_PLY];
    };
    std::unique_ptr<StoredLine[]> lines;  // MAX_MULTIPV of them, on the heap
    void storeLine(int slot, int score);
    void restoreLine(int slot);
};
