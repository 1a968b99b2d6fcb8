# UCI Hash values as a GUI may send them: a value that is no size is refused
# with an info string and the table kept; a size above the advertised maximum
# is capped with a word; the maximum is one this machine can hold.
. "$(dirname "$0")/lib.bash"

uci() {
    printf '%s\n' uci "$@" quit | timeout 60 "$ZELK" -uci >out 2>err
    status=$?
}
uci isready
max=$(sed -n 's/^option name Hash type spin default [0-9]* min 1 max \([0-9]*\)$/\1/p' out)
[ -n "$max" ] || fail "no Hash option line"
# At most a quarter of the memory, and a power of two (the size the table takes).
mem_mb=$(($(getconf _PHYS_PAGES) * $(getconf PAGESIZE) / 1048576))
[ "$max" -ge 1 ] && [ "$max" -le $((mem_mb / 4)) ] || fail "maximum $max MB of $mem_mb MB"
[ $((max & (max - 1))) -eq 0 ] || fail "maximum $max MB is no power of two"

# value sent | the info string that follows (none: empty)
kept="is no whole number of MB from 1 to $max, the table stays 8 MB"
while IFS='|' read -r value reply; do
    uci "setoption name Hash value 8" "setoption name Hash value $value" isready
    [ "$status" -eq 0 ] || fail "'$value': exit status $status"
    grep -q '^readyok$' out || fail "'$value': no readyok"
    got=$(sed -n 's/^info string //p' out)
    [ "$got" = "$reply" ] || fail "'$value': '$got', wanted '$reply'"
done <<EOT
0|Hash: '0' $kept
-1|Hash: '-1' $kept
abc|Hash: 'abc' $kept
1.5|Hash: '1.5' $kept
|Hash: an empty value $kept
16MB|Hash: '16MB' $kept
1|
16|
100|Hash: a table of 64 MB (a power of two up to 100 MB)
$((max * 2))|Hash: $((max * 2)) MB is above the maximum, capped to $max MB
99999999999999999999|Hash: 99999999999999999999 MB is above the maximum, capped to $max MB
99999999999999999999x|Hash: '99999999999999999999x' $kept
EOT

# Without "value" at all: refused the same way, and the game goes on.
uci "setoption name Hash value 8" "setoption name Hash" "position startpos moves e2e4" \
    "go depth 2" isready
grep -qx "info string Hash: an empty value $kept" out || fail "setoption without value"
grep -qE '^bestmove [a-h][1-8][a-h][1-8]' out || fail "no bestmove after the refused value"
finish
