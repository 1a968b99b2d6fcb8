# The bench command as a user meets it: at the prompt and on the command line.
# The node totals are the search's signature: a change that alters the search
# tree must update them here and say why in its commit. Small depths keep the
# checked builds quick.
. "$(dirname "$0")/lib.bash"
SIGNATURE_3=27172
SIGNATURE_4=59472
# The classic engine's ("sset c+"), which never change.
CLASSIC_3=40910
CLASSIC_4=149863

# A search, a position and odd table state before it must not change the total.
run "bench 3" "st 1" "sb 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1" go "bench 3" d \
    "bench 0" "bench 31" "bench x" quit
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(grep -c "^Nodes searched  : $SIGNATURE_3\$" norm)" -eq 2 ] ||
    fail "signature: $(grep '^Nodes searched' norm | tr '\n' ' ')"
[ "$(grep -cE '^Nodes/second    : [0-9]+$' norm)" -eq 2 ] || fail "speed line"
# Every position has its line, and they add up to the total.
awk '/^Position [0-9]+: [0-9]+ nodes$/ {if ($2 == "1:") sum = 0; sum += $3; n++}
     /^Nodes searched/ {if (sum != $4) bad = 1}
     END {exit !(n == 42 && !bad)}' norm || fail "position lines do not add up"
# Afterwards the board holds the initial position, White to move.
grep -q 'WHITE TO MOVE  No# 0' norm || fail "board after bench"
grep -q '^ 1|R|N|B|Q|K|B|N|R|' norm || fail "initial position after bench"
expect_line "Error - Depth must be 1 to 30: 0"
expect_line "Error - Depth must be 1 to 30: 31"
expect_line "Error - Depth must be 1 to 30: x"

# The classic engine one switch away, and back.
run "sset c+" "bench 3" "bench 4" "sset c-" "bench 3" quit
grep '^Nodes searched' norm | tr -s ' ' | cut -d' ' -f4 | tr '\n' ' ' >got
[ "$(cat got)" = "$CLASSIC_3 $CLASSIC_4 $SIGNATURE_3 " ] || fail "classic signatures: $(cat got)"

# One feature letter off and on again: its own tree, then exactly the one before
# (b, the unreduced first PV moves, acts from depth 5 on).
run "bench 5" "sset b-" "bench 5" "sset b+" "bench 5" quit
grep '^Nodes searched' norm | tr -s ' ' | cut -d' ' -f4 >got
[ "$(sed -n 1p got)" = "$(sed -n 3p got)" ] || fail "sset b+: not the tree before: $(tr '\n' ' ' <got)"
[ "$(sed -n 1p got)" != "$(sed -n 2p got)" ] || fail "sset b-: the same tree"

# zelk bench [depth]: the same lines, then the program ends (no prompt).
timeout 60 "$ZELK" bench 4 </dev/null >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "zelk bench 4: exit status $status"
grep -qx "Nodes searched  : $SIGNATURE_4" out || fail "zelk bench 4: signature"
grep -q 'ZELK> ' out && fail "zelk bench printed a prompt"
timeout 20 "$ZELK" bench 99 </dev/null >out 2>err
status=$?
[ "$status" -eq 2 ] || fail "zelk bench 99: exit status $status"
grep -qx "Error - Depth must be 1 to 30: 99" out || fail "zelk bench 99: message"
finish
