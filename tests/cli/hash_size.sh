# Hash tables of any size are there at once: setting the largest UCI Hash,
# clearing it after a search and a new game answer within a second each.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/dialogue.bash"

start_engine -uci
send uci
wait_for '^uciok' || fail "no uciok"
max=$(sed -n 's/^option name Hash type spin .* max \([0-9]*\)$/\1/p' out)
[ -n "$max" ] || fail "no Hash maximum"
# Each step: the line, then isready; readyok number n must come within a second
# (three in a checked build, whose start and search are slower).
limit=10
case "$ZELK" in *sanitize*) limit=30 ;; esac
step=0
ready_within() {
    step=$((step + 1))
    send "$@" isready
    for ((t = 0; t < limit; t++)); do
        [ "$(count_lines '^readyok')" -ge "$step" ] && return 0
        sleep 0.1
    done
    fail "no readyok within $((limit / 10)) s after: $*"
}
ready_within "setoption name Hash value $max"
send "position startpos moves e2e4" "go depth 4"
wait_for '^bestmove' || fail "no bestmove with the largest table"
ready_within "setoption name Clear Hash"
ready_within ucinewgame
ready_within "setoption name Hash value 1"
send quit
stop_engine
[ "$status" -eq 0 ] || fail "exit status $status"
finish
