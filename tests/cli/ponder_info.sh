# Console pondering and the program information.
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.bash"
. "$HERE/dialogue.bash"

# Without a ponder move the position itself is searched; the next line ends it.
start_engine
send ponder
sleep 0.5
send d
wait_for 'WHITE TO MOVE' 5 || fail "pondering did not end at the next line"
send quit
stop_engine
grep -qx "ZELK> Pondering (no move!)" out || fail "Pondering (no move!)"
# The thinking went on until the line came, and the position is unchanged.
grep -qE '^ *[0-9]+\. ' out || fail "no thinking lines while pondering"
grep -qF "WHITE TO MOVE  No# 0" out || fail "pondering changed the position"

# After a search the expected reply is played while pondering and taken back.
start_engine
send "st 1" "m e2e4" go
wait_for '^SCORE ' 5 || fail "no search"
ponder=$(sed -n 's/.*(PONDER-MOVE = \([a-h][1-8][a-h][1-8][nbrq]\{0,1\}\)).*/\1/p' out)
send ponder
sleep 0.5
send d
wait_for 'WHITE TO MOVE' 5 || fail "pondering with a move did not end"
send quit
stop_engine
[ -n "$ponder" ] || fail "the search left no ponder move"
grep -qx "ZELK> Pondering on $ponder" out || fail "Pondering on $ponder"
grep -qF "WHITE TO MOVE  No# 2" out || fail "the ponder move stayed on the board"

# In a finished game there is nothing to ponder on.
run "sb 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1" "M Ra8#" ponder quit
grep -q "Pondering" out && fail "pondering in a finished game"

run info quit
sed -n '/^-----/,/^-----/p' norm | head -16 >actual
cat >want <<'INFO'
----------------------------------------------------------
-                     z e l k
-
-
- VERSION               : 0.19
- COMPILED              : TIME
- USING HASHTABLE       : YES
- HASHSIZE (KByte)      : 16384
- HASHSIZE - MAXENTRIES : 1048576
- USING PAWNHASH        : YES
- PHASHSIZE (KByte)     : 3072
- PHASHSIZE - MAXENTRIES: 262144
- MMX - OPTIMIZATIONS   : NO
- MSB-LSB WITH ASM      : YES
----------------------------------------------------------
INFO
sed -i -E 's/^(- COMPILED              : )[0-2][0-9]:[0-5][0-9]:[0-5][0-9], [A-Z][a-z]{2} [ 123][0-9] [0-9]{4}$/\1TIME/' actual
diff want actual >/dev/null || { fail "info lines"; diff want actual; }
grep -qxF "ZELK> " out || fail "info starts with an empty line"

finish
