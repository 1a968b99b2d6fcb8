# A resignation belongs to its game: after "new" the engine's first answer is a
# move, however the lost game before it ended (resigned, cut off by the front
# end while the engine still searched, or with the lines sent all at once).
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.bash"
. "$HERE/dialogue.bash"

LOST="setboard 8/8/8/3k4/8/2q5/2r5/6K1 w - - 0 1"
# Waits for the n-th move line.
wait_moves() {
    for ((i = 0; i < 100 && $(count_lines '^move ') < $1; i++)); do sleep 0.1; done
    [ "$(count_lines '^move ')" -ge "$1" ]
}
# The new game's part of the output: a move and no resignation.
new_game() { sed -n '/^Error (unknown command): result 0-1$/,$p' out | grep -vE '^-?[0-9]+ '; }
check_new_game() {
    for ((i = 0; i < 100; i++)); do
        new_game | grep -qE '^(move |resign)' && break
        sleep 0.1
    done
    sleep 0.2
    send quit
    stop_engine
    new_game >after
    grep -qx resign after && fail "$1: resign in the new game"
    grep -qE '^move [a-h]' after || fail "$1: no move in the new game"
    [ "$status" -eq 0 ] || fail "$1: status $status"
}

# As a front end plays it: each move waited for, the clock before each reply.
start_engine -xboard
send "protover 2" new force "$LOST" "time 300" "otim 300" go
wait_moves 1 || fail "no first move"
send "time 300" "otim 300" c2a2
wait_moves 2 || fail "no second move"
send "time 300" "otim 300" a2a1
wait_moves 3 || fail "no third move"
wait_for '^resign$' 5 || fail "no resignation in the lost game"
send force "result 0-1" new "level 0 0:05 0" "time 500" "otim 500" g1f3
check_new_game "waited moves"

# The front end ends the game while the engine searches its third hopeless move.
start_engine -xboard
send "protover 2" new force "level 0 1 0" "$LOST" "time 6000" "otim 6000" go
wait_moves 1 || fail "no first move (searching)"
send "time 6000" "otim 6000" c2a2
wait_moves 2 || fail "no second move (searching)"
send "time 6000" "otim 6000" a2a1
sleep 0.3
send force "result 0-1" new "level 0 0:05 0" "time 500" "otim 500" g1f3
check_new_game "cut off"

# Every line at once: the engine's searches meet lines waiting.
start_engine -xboard
send "protover 2" new force "$LOST" "time 300" "otim 300" go "time 300" "otim 300" c2a2 \
    "time 300" "otim 300" a2a1 force "result 0-1" new "level 0 0:05 0" "time 500" "otim 500" g1f3
check_new_game "all at once"
finish
