# XBoard games with searches: the engine's moves, results, pondering, hints,
# analysis and lines that come while the engine thinks.
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.bash"
. "$HERE/dialogue.bash"

# After the feature line only protocol and thinking lines reach the front end.
protocol_only() {
    sed -n '/^feature /,$p' out |
        grep -vE '^(feature |move [a-h][1-8][a-h][1-8][nbrq]?$|Hint: |Error \(|Illegal move \(|tellusererror |resign$|1-0$|0-1$|1/2-1/2$|-?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ )' >stray
    [ -s stray ] && { fail "$1: stray output"; head -5 stray; }
}
elapsed_ms() { echo $((($(date +%s%N) - $1) / 1000000)); }

# "go" before any "new" or "level" plays with the default clock.
start_engine -xboard
send "protover 2" go
sleep 0.3
send "otim 100"  # ends the search; not a line that leaves the position
wait_for '^move ' || fail "no move after go at start-up"
send quit
stop_engine
[ "$status" -eq 0 ] || fail "quit status $status"
protocol_only "go at start-up"

# A game: the engine answers, ponders, and the next move ends the pondering at
# once; hint names the expected reply.
start_engine -xboard
send "protover 2" new "st 1" post hard e2e4
wait_for '^move ' || fail "no answer to e2e4"
# The ponder search tells the log only.
for ((i = 0; i < 50; i++)); do grep -q "^Pondering on " zelk.log && break; sleep 0.1; done
grep -q "^Pondering on " zelk.log || fail "no pondering after the move"
sleep 0.2
ponder=$(sed -n 's/.*(PONDER-MOVE = \([a-h][1-8][a-h][1-8][nbrq]\{0,1\}\)).*/\1/p' zelk.log | tail -1)
send hint
wait_for '^Hint: ' 5 || fail "no hint while a ponder move is known"
[ -z "$ponder" ] || grep -qx "Hint: $ponder" out || fail "hint is not the ponder move $ponder"
t0=$(date +%s%N)
send g1f3
wait_for '^move .*' 10
for ((i = 0; i < 50 && $(count_lines '^move ') < 2; i++)); do sleep 0.1; done
[ "$(count_lines '^move ')" -eq 2 ] || fail "no answer to g1f3"
ms=$(elapsed_ms "$t0")
# Pondering would go on for hours: the answer comes within the 1 s budget and a
# time check or two (checked builds are slower).
[ "$ms" -lt 4000 ] || fail "the answer took ${ms} ms after pondering (st 1)"
# "easy" turns pondering off for the next move.
send easy "time 500" d2d4
for ((i = 0; i < 50 && $(count_lines '^move ') < 3; i++)); do sleep 0.1; done
[ "$(count_lines '^move ')" -eq 3 ] || fail "no answer to d2d4"
sleep 0.3
[ "$(grep -c '^Pondering' zelk.log)" -eq 2 ] || fail "pondering after easy"
send quit
stop_engine
protocol_only "game"
grep -q '^[0-9]* -\{0,1\}[0-9]* [0-9]* [0-9]* ' out || fail "no thinking lines"

# The engine mates: the result line follows its move and no pondering starts.
start_engine -xboard
send "protover 2" new force "setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1" "st 1" go
wait_for '^1-0$' 10 || fail "no result after the mate"
sed -n '/^move /,$p' out | grep -vE '^-?[0-9]+ ' | head -2 >tail2
printf '%s\n' "move a1a8" "1-0" >want
diff want tail2 >/dev/null || { fail "mate and result lines"; cat tail2; }
send "protover 2"
# The first protover's features are in the output already: wait for the second set.
for ((i = 0; i < 100 && $(count_lines '^feature .*done=1$') < 2; i++)); do sleep 0.1; done
[ "$(count_lines '^feature .*done=1$')" -eq 2 ] || fail "the loop after the mate"
send quit
stop_engine
grep -q "^Pondering" zelk.log && fail "pondering after the game ended"
protocol_only "mate"

# A lost game: after the third hopeless search the engine still moves, then resigns.
start_engine -xboard
send "protover 2" new force "setboard 4k3/8/8/8/8/8/8/QR2K3 b - - 0 1" "st 1" go
for n in 1 2 3; do
    for ((i = 0; i < 50 && $(count_lines '^move ') < n; i++)); do sleep 0.1; done
    [ "$n" -lt 3 ] && send force undo go
done
wait_for '^resign$' 5 || fail "no resignation"
grep -vE '^-?[0-9]+ ' out | tail -2 >tail2
head -1 tail2 | grep -q '^move ' && tail -1 tail2 | grep -qx resign || { fail "the move before resign"; cat tail2; }
send quit
stop_engine
[ "$(count_lines '^move ')" -eq 3 ] || fail "moves before resigning"
protocol_only "resign"

# Lines that leave the position while the engine searches its own move: the move
# found is taken back and not sent. Other lines end the search and the move is sent.
for line in force undo "result 1-0 {White resigns}" new "setboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1" quit; do
    start_engine -xboard
    send "protover 2" new "st 20" e2e4
    sleep 0.5
    t0=$(date +%s%N)
    send "$line"
    sleep 0.5
    send "protover 2"  # proves the loop reads on, and no move came before it
    wait_for '^feature .*' 5
    [ "$(count_lines '^move ')" -eq 0 ] || fail "a move was sent after '$line'"
    # The position is the one before the engine's move.
    case "$line" in
        force | "result"*) send e7e5 ;;                    # black still to move
        undo) send e2e4 ;;                                  # both plies are back
        new) send force e2e4 ;;
        setboard*) send force e1e2 ;;
    esac
    send "protover 2" quit
    stop_engine
    [ "$status" -eq 0 ] || fail "status $status after '$line'"
    [ "$(elapsed_ms "$t0")" -lt 5000 ] || fail "'$line' did not end the search at once"
    grep -q "^Illegal move" out && fail "the engine's move stayed on the board after '$line'"
done
start_engine -xboard
send "protover 2" new "st 20" e2e4
sleep 0.5
send "time 1000"
wait_for '^move ' 5 || fail "no move after a time line ended the search"
send quit
stop_engine
protocol_only "lines during the search"

# Analysis: thinking lines until the next line; "new" keeps analysing; a finished
# position gives no result; "exit" stops.
start_engine -xboard
send "protover 2" new post analyze
sleep 0.5
before=$(count_lines '^[0-9]+ ')
send new
sleep 0.5
[ "$(count_lines '^[0-9]+ ')" -gt "$before" ] || fail "no analysis after new"
send "setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1" a1a8
sleep 0.5
send undo
sleep 0.5
send exit
sleep 1.5  # the search notices the line at its next time check
before=$(count_lines '^[0-9]+ ')
sleep 1
after=$(count_lines '^[0-9]+ ')
send quit
stop_engine
[ "$(count_lines '^(1-0|0-1|1/2-1/2)$')" -eq 0 ] || fail "a result in analysis"
[ "$(count_lines '^move ')" -eq 0 ] || fail "a move in analysis"
[ "$after" -eq "$before" ] || fail "analysis went on after exit"
protocol_only "analysis"

finish
