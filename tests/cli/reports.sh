# Figures in reports stay numbers a user can read: runs too short to time and
# runs that count nothing print 0, never inf or nan.
. "$(dirname "$0")/lib.bash"

run() {
    printf '%s\n' "$@" | timeout 120 "$ZELK" >out 2>err
    status=$?
    sed 's/^\(ZELK> \)*//' out >norm
}
# Lines of numbers in the reports, and the ones that are no plain decimal number.
figures() {
    grep -E '^(TIME USED|NODES/SEC|Nodes \.|Hashentries|Beta-cutoffs|Average Nodes|Beta cutoffs|NPS|Total time|TIME  )' norm
}
check_figures() {
    figures >figs
    [ -s figs ] || fail "$1: no report lines"
    # Every number on these lines: digits with an optional fraction.
    if grep -vE '^[^=]*= [0-9]+(\.[0-9]+)?( \(([0-9]+(\.[0-9]+)?% in Q-Search|[0-9]+(\.[0-9]+)?%|nodes/sec = [0-9]+)\)|%| N/sec| sec)?$' figs >bad; then
        fail "$1: unreadable figures"
        cat bad
    fi
}

mkdir suites fens
printf '[Directories]\nEpd_Directory = suites/\nFen_Directory = fens/\n' >zelk.ini
: >fens/empty.fen
: >suites/empty.epd

# perft 0 and 1 take microseconds; bare kings and a mate in one give a search
# without any cut-off, over in no measurable time.
run "perft 0" "perft 1" "sb 7k/8/8/8/8/8/8/K7 w - - 0 1" go "sb 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1" \
    go undo go quit
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(grep -c '^PERFT ' norm)" -eq 2 ] || fail "perft reports"
[ "$(grep -c '^TIME USED           = ' norm)" -eq 3 ] || fail "search statistics"
expect_line "Beta-cutoffs on 1.move .. = 0.00%"
check_figures "perft and search"

# Suites without a single position.
run "testmo empty.fen 3" "runepd + empty.epd 1" quit
[ "$status" -eq 0 ] || fail "exit status $status"
expect_line "#Positions                     = 0"
expect_line "Average Nodes (w/o quiescence) = 0.0"
expect_line "SCORE                        = 0/0"
check_figures "empty suites"
# The summary line: fields 12 (nodes per position) and 15 (first-move cut-offs).
[ "$(cut -d"|" -f12,15 results.unl)" = "0.00|0.00" ] || fail "results.unl: $(cat results.unl)"
grep -qiE 'nan|inf' results.unl && fail "results.unl: $(cat results.unl)"
finish
