# UCI MultiPV and the info fields: every node counted, seldepth, hashfull, and
# currmove once a search has run a second.
. "$(dirname "$0")/lib.bash"

P="r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
# Runs one UCI session on the given lines, each "go" until its bestmove (a line
# sent during a search would end it); output in "uci.out".
urun() {
    rm -f in.fifo uci.out
    mkfifo in.fifo
    timeout 60 "$ZELK" -uci <in.fifo >uci.out 2>/dev/null &
    local pid=$! n=0 line
    exec 7>in.fifo
    printf 'uci\n' >&7
    for line in "$@"; do
        printf '%s\n' "$line" >&7
        case "$line" in
            go*)
                n=$((n + 1))
                for ((i = 0; i < 600 && $(grep -c '^bestmove' uci.out) < n; i++)); do sleep 0.05; done
                ;;
        esac
    done
    printf 'quit\n' >&7
    exec 7>&-
    wait "$pid"
}
# The search lines without the clock columns.
steady() { grep -E '^(info depth|bestmove)' uci.out | sed -E 's/ (nps|time) [0-9]+//g'; }

# MultiPV 1 is the plain search, line for line and node for node.
urun "position fen $P" "go depth 6"
steady >plain
urun "setoption name MultiPV value 1" "position fen $P" "go depth 6"
steady >one
diff plain one >/dev/null || { fail "MultiPV 1 differs from the plain search"; diff plain one | head; }
grep -q ' multipv ' one && fail "multipv field with MultiPV 1"

# MultiPV 3 at every depth: lines 1 to 3 with different first moves, best first;
# the move played is the first line's.
urun "setoption name MultiPV value 3" "position fen $P" "go depth 5" \
    "setoption name MultiPV value 0" "setoption name MultiPV value 65" "setoption name MultiPV value x" \
    "position startpos" "go depth 4"
sed '/^bestmove/q' uci.out >first
# The multipv numbers and first moves of the last $2 lines of depth $1 of the first search.
pv_nums() { grep -E "^info depth $1 .* multipv " first | tail -n "$2" | sed 's/.* multipv \([0-9]*\) .*/\1/' | tr '\n' ' '; }
first_moves() { grep -E "^info depth $1 .* multipv " first | tail -n "$2" | sed 's/.* pv \([a-h1-8qrbn]*\).*/\1/'; }
for d in 2 3 4 5; do
    [ "$(pv_nums "$d" 3)" = "1 2 3 " ] || fail "depth $d: lines $(pv_nums "$d" 3)"
    [ "$(first_moves "$d" 3 | sort -u | wc -l)" -eq 3 ] || fail "depth $d: first moves $(first_moves "$d" 3 | tr '\n' ' ')"
done
last=$(grep -E '^info depth 5 ' first | tail -3)
scores=$(echo "$last" | sed 's/.* score cp \(-\{0,1\}[0-9]*\) .*/\1/' | tr '\n' ' ')
read -r s1 s2 s3 <<<"$scores"
[ "$s1" -ge "$s2" ] && [ "$s2" -ge "$s3" ] || fail "scores not best first: $scores"
best=$(grep -m1 '^bestmove' uci.out | awk '{ print $2 }')
[ "$best" = "$(first_moves 5 3 | head -1)" ] || fail "bestmove $best is not line 1"
[ "$(grep -c '^info string MultiPV: expected 1 to 64$' uci.out)" -eq 3 ] || fail "refused MultiPV values"
# The refused values kept MultiPV 3 for the next search.
[ "$(grep -cE '^info depth 4 .* multipv 3 ' uci.out)" -ge 2 ] || fail "MultiPV lost after refused values"

# Fewer legal moves than lines: one line per move. Analysis until "stop" reports
# the lines too, and the move is the first line's.
urun "setoption name MultiPV value 4" "position fen k7/8/1K6/8/8/8/8/7R b - - 0 1" "go depth 3"
grep -E '^info depth 3 ' uci.out | grep -qv ' multipv 1 ' && fail "a second line with one legal move"
(printf '%s\n' uci "setoption name MultiPV value 2" "position fen $P" "go infinite"; sleep 1.5; echo stop
    sleep 0.3; echo quit) | timeout 20 "$ZELK" -uci >uci.out 2>/dev/null
grep -qE '^info depth [0-9]+ .* multipv 2 ' uci.out || fail "no second line in the analysis"
best=$(grep -m1 '^bestmove' uci.out | awk '{ print $2 }')
line1=$(grep -E ' multipv 1 ' uci.out | tail -1 | sed 's/.* pv \([a-h1-8qrbn]*\).*/\1/')
[ -n "$best" ] && [ "$best" = "$line1" ] || fail "analysis bestmove $best, last first line $line1"

# Node counts take in the quiescence: "go nodes" stops at that total, which the
# last line and the statistics in the log both give.
urun "position fen $P" "go nodes 20000"
n=$(grep '^info nodes ' uci.out | awk '{ print $3 }')
[ -n "$n" ] && [ "$n" -ge 20000 ] && [ "$n" -le 20001 ] || fail "go nodes 20000 searched '$n'"
grep -qE "^Nodes [. ]*= $n " zelk.log || fail "node total $n not the statistics' $(grep '^Nodes' zelk.log)"

# seldepth reaches past the depth; hashfull grows; currmove only after a second.
urun "position fen $P" "go depth 5"
grep -q 'currmove' uci.out && fail "currmove in a short search"
awk '/^info depth/ { for (i = 1; i < NF; i++) if ($i == "seldepth") s = $(i + 1); d = $3 } END { exit !(s > d) }' uci.out ||
    fail "seldepth never past the depth"
urun "position fen $P" "go movetime 2500"
grep -qE '^info depth [0-9]+ currmove [a-h][1-8][a-h][1-8] currmovenumber ([1-9]|[1-3][0-9])$' uci.out ||
    fail "no currmove line in a long search"
h=$(grep ' hashfull ' uci.out | tail -1 | sed 's/.* hashfull \([0-9]*\) .*/\1/')
[ -n "$h" ] && [ "$h" -gt 0 ] && [ "$h" -le 1000 ] || fail "hashfull '$h'"

finish
