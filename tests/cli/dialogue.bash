# A live dialogue with the engine (sourced after lib.bash): lines are sent one at a
# time and the test waits for the answers, so that searches run until input comes.
# Output in $WORK/out (appended as it comes), the log in $WORK/zelk.log.
ENGINE_PID=
# A line sent after the engine has ended must not end the test.
trap '' PIPE
# Starts the engine with the given arguments, reading from a pipe that stays open.
start_engine() {
    rm -f in out
    mkfifo in
    "$ZELK" "$@" <in >out 2>err &
    ENGINE_PID=$!
    exec 7>in
}
send() { printf '%s\n' "$@" >&7 2>/dev/null; }
# Waits until the output holds a line matching the pattern (extended regex), at most
# $2 seconds (default 20); false on time-out.
wait_for() {
    local limit=$((${2:-20} * 10))
    for ((i = 0; i < limit; i++)); do
        grep -qE -- "$1" out && return 0
        sleep 0.1
    done
    return 1
}
# The number of output lines matching the pattern.
count_lines() { grep -cE -- "$1" out; }
# Closes the input and waits for the engine to end (at most 20 s); status in $status.
stop_engine() {
    exec 7>&-
    for ((i = 0; i < 200; i++)); do
        kill -0 "$ENGINE_PID" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$ENGINE_PID" 2>/dev/null; then
        fail "the engine did not end"
        kill "$ENGINE_PID"
    fi
    wait "$ENGINE_PID"
    status=$?
}
