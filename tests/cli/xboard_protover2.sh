# The commands of XBoard protocol version 2: ping, memory, sd, "?", nps, egtpath,
# option, the analysis status ".", and mate scores in the thinking lines.
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.bash"
. "$HERE/dialogue.bash"

THINK='^-?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ '
# The line number of the first output line matching the pattern (0: none).
line_of() { grep -nE -- "$1" out | head -1 | cut -d: -f1 | sed 's/^$/0/'; }
# The depths of the thinking lines before / after output line $1.
depth_before() { head -n "$1" out | grep -E "$THINK" | tail -1 | cut -d' ' -f1; }
depth_after() { tail -n +"$1" out | grep -E "$THINK" | head -1 | cut -d' ' -f1; }
# Waits (at most 10 s) for a thinking line after output line $1 and prints its depth.
next_depth() {
    local d
    for ((i = 0; i < 100; i++)); do
        d=$(depth_after "$1")
        [ -n "$d" ] && break
        sleep 0.1
    done
    echo "$d"
}

# Settings without a search: sizes show in the Hash option of the next feature
# list (memory less the pawn table, which keeps its 3 MB); refused values and
# unknown options are named; egtpath and a refused nps change nothing.
start_engine -xboard
send "protover 2" "memory 64" "protover 2" "option Hash=16" "protover 2" "memory 64" \
    "option Hash=0" "option Hash=x" "option Ponder=2" "option Colour=1" "option OwnBook=1" \
    "memory -5" "sd 0" "sd x" "nps 1000" "egtpath syzygy /tmp" "ping 42"
wait_for '^pong 42$' 5 || fail "no pong"
send quit
stop_engine
[ "$status" -eq 0 ] || fail "quit status $status"
hash_sizes=$(sed -n 's/^feature option="Hash -spin \([0-9]*\) 1 [0-9]*"$/\1/p' out | tr '\n' ' ')
[ "$hash_sizes" = "19 61 16 " ] || fail "Hash sizes after memory/option: $hash_sizes"
sed -n '/^feature playother/,$p' out | grep -v '^feature ' >proto
cat >want <<'EOF'
Error (bad value): option Hash=0
Error (bad value): option Hash=x
Error (bad value): option Ponder=2
Error (unknown option): option Colour=1
Error (cannot open the book): option OwnBook=1
Error (bad value): memory -5
Error (bad value): sd 0
Error (bad value): sd x
Error (not supported): nps 1000
pong 42
EOF
diff want proto >/dev/null || { fail "settings replies"; diff want proto; }
grep -q 'Clearing Hash' out && fail "the table's messages reached the front end"

# sd caps the engine's search until the next "new"; a ping that comes while the
# engine thinks is answered after its move; "?" moves at once.
start_engine -xboard
send "protover 2" new "sd 3" "st 20" post e2e4
wait_for '^move ' 20 || fail "no move at sd 3"
deepest=$(grep -E "$THINK" out | cut -d' ' -f1 | sort -n | tail -1)
[ "$deepest" = 3 ] || fail "sd 3 searched to depth $deepest"
send new "st 2" e2e4
sleep 0.5
t0=$(date +%s%N)
send "ping 7"
wait_for '^pong 7$' 5 || fail "no pong after the move"
[ $((($(date +%s%N) - t0) / 1000000)) -ge 1000 ] || fail "ping cut the search short"
[ "$(line_of '^move ')" -lt "$(line_of '^pong 7$')" ] || fail "pong before the move"
deepest=$(grep -E "$THINK" out | cut -d' ' -f1 | sort -n | tail -1)
[ "$deepest" -gt 3 ] || fail "sd still held after new"
# A ping, then a line that leaves the position: the move found is not sent.
moves=$(count_lines '^move ')
send new "st 20" e2e4
sleep 0.5
send "ping 8" force
wait_for '^pong 8$' 5 || fail "no pong before force"
[ "$(count_lines '^move ')" -eq "$moves" ] || fail "a move sent after ping and force"
send new force "st 20" e2e4 go
sleep 0.5
t0=$(date +%s%N)
send "?"
for ((i = 0; i < 50 && $(count_lines '^move ') < 3; i++)); do sleep 0.1; done
[ "$(count_lines '^move ')" -eq 3 ] || fail "no move after ?"
[ $((($(date +%s%N) - t0) / 1000000)) -lt 4000 ] || fail "? did not move at once"
send quit
stop_engine
grep -q '^Error' out && fail "an error in the game: $(grep '^Error' out | head -1)"

# A ping while pondering is answered at once and the pondering goes on where it
# was (no new search from depth 1); Ponder=0 turns pondering off.
start_engine -xboard
send "protover 2" new "st 1" post hard e2e4
wait_for '^move ' 10 || fail "no move before pondering"
for ((i = 0; i < 50; i++)); do grep -q "^Pondering on " zelk.log && break; sleep 0.1; done
sleep 0.5
send "ping 9"
wait_for '^pong 9$' 5 || fail "no pong while pondering"
p=$(line_of '^pong 9$')
b=$(depth_before "$p") a=$(next_depth "$p")
[ -n "$a" ] && [ "$a" -ge "$b" ] || fail "pondering started again after ping (depth $b, then $a)"
[ "$(grep -c '^Pondering' zelk.log)" -eq 1 ] || fail "a second ponder search"
send "option Ponder=0" new "st 1" e2e4
wait_for '^move .*' 10
sleep 0.5
send quit
stop_engine
[ "$(grep -c '^Pondering' zelk.log)" -eq 1 ] || fail "pondering with Ponder=0"

# "." in analysis answers stat01 (centiseconds, nodes, depth, moves left, moves,
# the move searched) and the analysis goes on; outside analysis it is quiet.
start_engine -xboard
send "protover 2" new . post analyze
sleep 1.2
send .
wait_for '^stat01: ' 5 || fail "no stat01"
s=$(line_of '^stat01')
b=$(depth_before "$s") a=$(next_depth "$s")
send exit "ping 3"
wait_for '^pong 3$' 5 || fail "no pong after analysis"
send quit
stop_engine
grep -qE '^stat01: [0-9]+ [0-9]+ [0-9]+ [0-9]+ 20 [a-h][1-8][a-h][1-8]$' out ||
    fail "stat01 line: $(grep '^stat01' out)"
[ "$(count_lines '^stat01')" -eq 1 ] || fail "stat01 outside analysis"
[ -n "$a" ] && [ "$a" -ge "$b" ] || fail "analysis started again after . (depth $b, then $a)"
[ "$(cut -d' ' -f4 <<<"$(grep '^stat01' out)")" -ge "$b" ] || fail "stat01 depth"

# Classic=1 is the classic engine (the console's "sset c+"): the same tree at depth 5.
# (Input ends a search: "quit" comes well after the one-second search, also in slow builds.)
P="r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
(printf '%s\n' "sset c+" "sb $P" "st 1" go; sleep 3; echo quit) | timeout 20 "$ZELK" >console.out 2>&1
c=$(grep -E '^ ?5\. ' console.out | tail -1 | awk '{ print $4 }')
xnodes() {
    (printf '%s\n' "protover 2" "option Classic=$1" force "setboard $P" "st 1" go; sleep 3; echo quit) |
        timeout 20 "$ZELK" -xboard | sed '/^move /q' | grep -E '^5 -?[0-9]+ [0-9]+ [0-9]+ ' | tail -1 | cut -d' ' -f4
}
x1=$(xnodes 1) x0=$(xnodes 0)
[ -n "$c" ] && [ "$x1" = "$c" ] && [ "$x0" != "$c" ] ||
    fail "depth-5 nodes: console classic '$c', XBoard Classic=1 '$x1', Classic=0 '$x0'"

# Mate scores: 100000 + N for a mate in N moves, -100000 - N when mated in N.
start_engine -xboard
send "protover 2" new force post "setboard r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1" \
    "st 5" go
wait_for '^move ' 10 || fail "no move in the mate in two"
send force "setboard k7/8/1K6/8/8/8/8/7R b - - 0 1" "st 5" go
wait_for '^move a8b8$' 10 || fail "no move when mated in one"
send quit
stop_engine
grep -qE '^[0-9]+ 100002 [0-9]+ [0-9]+ Nf6\+' out || fail "mate in 2 score"
grep -qE '^[0-9]+ -100001 [0-9]+ [0-9]+ Kb8' out || fail "mated in 1 score"
# (The engine's own mate values, 99901 to 99999 from either side, never go out.)
awk -v re="$THINK" '$0 ~ re { s = $2 < 0 ? -$2 : $2; if (s > 99900 && s < 100000) bad = 1 } END { exit !bad }' out &&
    fail "a mate as a centipawn score"

finish
