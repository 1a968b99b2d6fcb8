# Input that arrives while the engine thinks ends the search; the lines are
# then executed in order.
. "$(dirname "$0")/lib.bash"

# Analysis (ten hours at most) ends within a second of a line arriving; a
# second burst of several lines at once ends the next search too. Checked
# builds start slowly: their start-up time is allowed on top.
start=$(date +%s%N)
echo quit | timeout 20 "$ZELK" >/dev/null 2>&1
startup=$((($(date +%s%N) - start) / 1000000))
start=$(date +%s%N)
{ echo a; sleep 1; printf 'm e2e4\nd\ngo\n'; sleep 1; printf 'd\nquit\n'; } |
    timeout 20 "$ZELK" >out 2>err
elapsed=$((($(date +%s%N) - start) / 1000000))
sed 's/^\(ZELK> \)*//' out >norm
[ "$elapsed" -lt $((4500 + 2 * startup)) ] || fail "input did not end the searches ($elapsed ms)"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 2"
expect_text "Bye."
# The go of the second burst searched until the next line came, and played.
[ "$(grep -c 'SCORE               =' out)" -eq 2 ] || fail "two searches"

# A search of the smallest budget still plays a legal move.
run "sb 4k3/8/8/8/8/8/3PPP2/4K3 w - - 0 1" "st 1" go d quit
grep -q "Error" out && fail "short search"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"

finish
