# The same search in the three front ends: console, XBoard and UCI find the same
# moves with the same node counts.
. "$(dirname "$0")/lib.bash"

# Field 4 (nodes) and the PV of the console line of completed depth $2 in file $1.
console_line() { grep -E "^ ?$2\. " "$1" | tail -1 | awk '{ $2 = ""; $3 = ""; print }'; }

# A middle-game position at depth 5: console and XBoard search on a clock and pass
# depth 5; UCI stops there. The classic engine, whose moves are known.
printf '[Search]\nClassic = true\n' >zelk.ini
P="r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
# quit ends a search: it waits for the move (a slow start-up under the sanitizers
# must not cut the search short).
waitfor() { for _ in $(seq 150); do grep -q "$2" "$1" 2>/dev/null && return; sleep 0.1; done; }
(printf '%s\n' "sb $P" "st 1" go; waitfor console.out '^SCORE  '; echo quit) |
    timeout 20 "$ZELK" >console.out 2>&1
(printf '%s\n' "protover 2" force "setboard $P" "st 1" go; waitfor xboard.out '^move '; echo quit) |
    timeout 20 "$ZELK" -xboard >xboard.out 2>&1
printf '%s\n' uci "position fen $P" "go depth 5" | timeout 20 "$ZELK" -uci >uci.out 2>&1
cp zelk.log uci.log

c=$(console_line console.out 5)
# The engine's own search, not the pondering after its move.
x=$(sed '/^move /q' xboard.out | grep -E '^5 -?[0-9]+ [0-9]+ [0-9]+ ' | tail -1 | cut -d' ' -f4)
cn=$(echo "$c" | awk '{ print $2 }')
[ -n "$cn" ] && [ "$cn" = "$x" ] || fail "depth-5 nodes: console '$cn', XBoard '$x'"
# UCI counts every node, the quiescence's too: at the last depth, the statistics' total.
u=$(grep '^info depth 5 ' uci.out | tail -1 | sed 's/.* nodes \([0-9]*\) .*/\1/')
ut=$(sed -n 's/^Nodes [. ]*= \([0-9]*\) .*/\1/p' uci.log | tail -1)
[ -n "$u" ] && [ "$u" = "$ut" ] && [ "$u" -gt "$cn" ] ||
    fail "depth-5 UCI nodes '$u', the log's total '$ut', full-width '$cn'"
# The UCI log keeps the console's own line: the same PV in SAN.
[ "$(console_line uci.log 5)" = "$c" ] || fail "depth-5 line: console '$c', UCI log '$(console_line uci.log 5)'"
grep -qx 'bestmove e1g1 ponder f8c5' uci.out || fail "UCI best move: $(grep bestmove uci.out)"
echo "$c" | grep -q ' 2\.O-O Bc5 ' || fail "console PV: $c"

# A mate in two ends the search by itself at the same iteration everywhere.
M="r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1"
(printf '%s\n' "sb $M" "st 5" go; sleep 2; echo quit) | timeout 20 "$ZELK" >console.out 2>&1
(printf '%s\n' "protover 2" force "setboard $M" "st 5" go; sleep 2; echo quit) |
    timeout 20 "$ZELK" -xboard >xboard.out 2>&1
cp zelk.log xboard.log
printf '%s\n' uci "position fen $M" "go depth 30" | timeout 20 "$ZELK" -uci >uci.out 2>&1
cp zelk.log uci.log
grep -q '^SCORE               = 99997, MOVE = d5f6 ' console.out || fail "console mate move"
grep -qx 'move d5f6' xboard.out || fail "XBoard mate move"
grep -qx 'bestmove d5f6 ponder g7f6' uci.out || fail "UCI mate move: $(grep bestmove uci.out)"
grep -q 'score mate 2 ' uci.out || fail "UCI mate score"
total() { grep '^Nodes ' "$1" | tail -1; }
[ -n "$(total console.out)" ] && [ "$(total console.out)" = "$(total xboard.log)" ] &&
    [ "$(total console.out)" = "$(total uci.log)" ] ||
    fail "node totals: '$(total console.out)' '$(total xboard.log)' '$(total uci.log)'"

finish
