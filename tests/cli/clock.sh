# The clock as front ends run it: sudden death to the last millisecond in both
# protocols, short clocks, fixed times per move, and "go mate" without a mate.
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.bash"

# Checked (sanitizer) builds search far slower; they get a larger move overhead,
# as a slow front end would.
case "$ZELK" in *sanitize*) overhead=100 slack=5 ;; *) overhead=20 slack=1 ;; esac
printf '[General]\nResign = off\nMove_Overhead = %s\n' "$overhead" >zelk.ini

# The engine reads a pipe and answers into another; the test reads its lines as they come.
start() {
    rm -f in.fifo out.fifo
    mkfifo in.fifo out.fifo
    "$ZELK" "$@" <in.fifo >out.fifo 2>eng.err &
    pid=$!
    exec 7>in.fifo 8<out.fifo
}
send() { printf '%s\n' "$@" >&7; }
# Reads engine lines until one matches; it is left in $line. False after 20 s.
read_until() {
    while IFS= read -r -t 20 line <&8; do
        line=${line%$'\r'}
        echo "$line" >>out
        [[ $line =~ $1 ]] && return 0
    done
    return 1
}
stop() {
    send quit
    exec 7>&- 8<&-
    wait "$pid"
    status=$?
}

# One side of a 2 s sudden death, 120 moves, timed by a front end that reads the
# pipe as GUIs do (buffered): the clock never falls below zero.
for proto in xboard uci; do
    python3 "$HERE/sudden_death.py" "$ZELK" "$proto" $((2000 * slack)) 120 ||
        fail "$proto sudden death"
done

# A short control is used, not thrown away: 10 moves in 5 s think about half a second.
start -uci
send uci "position fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 8" isready
read_until '^readyok'
t0=${EPOCHREALTIME/./}
send "go wtime 5000 btime 5000 movestogo 10"
read_until '^bestmove ' || fail "no bestmove with 5 s for 10 moves"
used=$(((${EPOCHREALTIME/./} - t0) / 1000))
# (The hard limit is three times the target; a loaded machine adds its delays.)
[ "$used" -ge 100 ] && [ "$used" -le $((1500 * slack)) ] || fail "5 s for 10 moves: $used ms"
# "go mate 2" where there is no mate ends by itself, after the plies a mate in 2 needs.
send "go mate 2"
read_until '^bestmove [a-h][1-8][a-h][1-8]' || fail "go mate 2 without a mate did not end"
# ... and finds one that is there (Qxf7#).
send "position startpos moves e2e4 e7e5 f1c4 b8c6 d1h5 g8f6" "go mate 1"
read_until '^bestmove ' && [ "$line" = "bestmove h5f7" ] || fail "go mate 1: $line"
stop

# XBoard "st" with fractions; a refused value says so and the last one stays.
start -xboard
send "protover 2" easy nopost new "st 1.5" "st abc" "st 0" "st -2"
for want in "Error (Illegal value for time.): st abc" "Error (Illegal value for time.): st 0" \
    "Error (Illegal value for time.): st -2"; do
    read_until '^Error' && [ "$line" = "$want" ] || fail "st: '$line' for '$want'"
done
t0=${EPOCHREALTIME/./}
send e2e4
read_until '^move ' || fail "no move at st 1.5"
used=$(((${EPOCHREALTIME/./} - t0) / 1000))
[ "$used" -ge 1400 ] && [ "$used" -le $((1500 + 500 * slack)) ] || fail "st 1.5 took $used ms"
send "st 0.05"
t0=${EPOCHREALTIME/./}
send d2d4
read_until '^move ' || fail "no move at st 0.05"
used=$(((${EPOCHREALTIME/./} - t0) / 1000))
# 30 ms of search; the rest is the machine's delay.
[ "$used" -le $((250 * slack)) ] || fail "st 0.05 took $used ms"
stop

finish
