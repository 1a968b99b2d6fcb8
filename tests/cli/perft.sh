# The perft command as a user meets it.
. "$(dirname "$0")/lib.bash"

run perft "perft 0" "perft 2" "perft 2x" "perft x" "perft -1" "perft 65" quit
[ "$status" -eq 0 ] || fail "exit status $status"
# Default depth 3, then 0 (one node), 2, "2x" read as 2, "x" read as 0.
grep '^NODES       = ' norm | sed 's/^NODES       = //' | tr '\n' ' ' >counts
[ "$(cat counts)" = "8902 1 400 400 1 " ] || fail "node counts: $(cat counts)"
[ "$(grep -c '^PERFT ... DEPTH = ' norm)" -eq 5 ] || fail "report count"
expect_line "PERFT ... DEPTH = 3"
grep -qE '^TIME USED   = [0-9.e+-]+$' norm || fail "time line"
grep -qE '^NODES/SEC   = ([0-9.e+-]+|inf)$' norm || fail "speed line"
# The report: depth line, empty line, nodes, time, speed, empty line.
awk '/^PERFT \.\.\. DEPTH = 3$/ {p=1} p {print; if (++n == 6) exit}' norm >report
sed -n 2p report | grep -qx '' || fail "empty line after the depth"
sed -n 3p report | grep -qx 'NODES       = 8902' || fail "nodes line"
sed -n 6p report | grep -qx '' || fail "empty line after the speed"
expect_line "Error - Depth must be 0 to 64: -1"
expect_line "Error - Depth must be 0 to 64: 65"
finish
