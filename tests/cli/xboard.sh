# The XBoard protocol through a pipe, for dialogues that need no search.
. "$(dirname "$0")/lib.bash"

# Runs the engine in XBoard mode; what it prints from the feature line on is in "proto".
xrun() {
    printf '%s\n' "$@" | timeout 20 "$ZELK" -xboard >out 2>err
    status=$?
    sed -n '/^feature /,$p' out >proto
    norm_hash
}
# The Hash maximum depends on the machine's memory.
norm_hash() { sed -i 's/^\(feature option="Hash -spin 19 1 \)[0-9]*"$/\1MAX"/' proto; }
# The protocol output must be exactly the lines given.
expect_proto() {
    printf '%s\n' "$@" >want
    diff want proto >/dev/null || { fail "protocol output"; diff want proto; }
}
FEATURE=('feature ping=1 memory=1 nps=0 myname="Zelk 0.19"'
    'feature option="Hash -spin 19 1 MAX"'
    'feature option="Ponder -check 1"'
    'feature option="Classic -check 0"'
    'feature option="OwnBook -check 0"'
    'feature option="BookFile -file std_open.bin"'
    "feature playother=1 sigint=0 time=1 setboard=1 analyze=1 done=1")

# The feature line for every protover; unknown lines get one error line each and
# change nothing; quiet commands print nothing; a refused setting and illegal moves
# are named.
xrun "protover 2" xboard "protover 1" "accepted setboard" "rejected nps" random new "level 40 5 0" "st 0" \
    force e2e4 "e7e5 " "usermove f1c4" "ping 1" "result 1-0 {White mates}" computer \
    "name fairymax" "rating 2000 1800" "ics -" "otim 100" draw hint e2e5 "usermove e7" \
    " force" exit easy hard nopost post quit
[ "$status" -eq 0 ] || fail "quit status $status"
expect_proto "${FEATURE[@]}" "${FEATURE[@]}" \
    "Error (Illegal value for time.): st 0" \
    "pong 1" \
    "Error (unknown command): result 1-0 {White mates}" \
    "Error (unknown command): computer" \
    "Error (unknown command): name fairymax" \
    "Error (unknown command): rating 2000 1800" \
    "Error (unknown command): ics -" \
    "Error (unknown command): draw" \
    "Illegal move (Illegal move.): e2e5" \
    "Illegal move (Illegal syntax): e7" \
    "Error (unknown command):  force"

# Promotions: usermove e7e8q and the bare e7e8n, checked by what the new piece can do.
xrun "protover 2" force "setboard k7/4P3/8/8/8/8/8/K7 w - - 0 1" "usermove e7e8q" a8b7 e8e4 b7a7 \
    e4d5 "setboard k7/4P3/8/8/8/8/8/K7 w - - 0 1" e7e8n a8b7 e8e4 quit
expect_proto "${FEATURE[@]}" "Illegal move (Illegal move.): e8e4"

# "level" only before the game runs.
xrun "protover 2" new "level 40 5 0" playother "level 40 5 0" force "level 40 5 0" quit
expect_proto "${FEATURE[@]}" "Error (level? I'm already running!): level"

# A refused set-up says so and goes to force mode: the old position stays and the
# engine does not answer the move.
xrun "protover 2" new "setboard 8/8/8 w - - 0 1" e2e4
[ "$status" -eq 0 ] || fail "end of input status $status"
expect_proto "${FEATURE[@]}" "tellusererror Illegal position"

# The result comes once; a take-back ("remove" is two) makes the game live again.
xrun "protover 2" new force f2f3 e7e5 g2g4 playother d8h4 remove g2g4 playother d8h4 \
    undo playother quit
expect_proto "${FEATURE[@]}" "0-1" "0-1"

# With logging off the console replies go nowhere, and the protocol is the same.
printf '[General]\nLogging = off\n' >zelk.ini
xrun "protover 2" new "setboard 8/8/8 w - - 0 1" force e2e5 quit
expect_proto "${FEATURE[@]}" "tellusererror Illegal position" "Illegal move (Illegal move.): e2e5"
[ -s zelk.log ] && fail "the log was written with logging off"
rm zelk.ini

# End of input ends the program at once, with status 0.
start=$(date +%s%N)
printf 'protover 2\nnew\n' | timeout 5 "$ZELK" -xboard >out 2>&1
status=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
[ "$status" -eq 0 ] || fail "end of input status $status"
[ "$elapsed" -lt 1000 ] || fail "end of input took ${elapsed} ms"

# A long line is read whole: one error line that holds all of it.
long="pong $(head -c 5000 /dev/zero | tr '\0' 'x')"
xrun "protover 2" "$long" quit
expect_proto "${FEATURE[@]}" "Error (unknown command): $long"

# The console switch: an empty line, then the protocol without prompts; the log
# tells of the switch and traces the protocol lines.
run d xboard "protover 2" new quit
[ "$status" -eq 0 ] || fail "console switch status $status"
sed -n '/^ZELK> $/,$p' out >proto
norm_hash
printf '%s\n' "ZELK> " "${FEATURE[@]}" >want
diff want proto >/dev/null || { fail "console switch output"; diff want proto; }
grep -qxF "# Switching to Winboard/XBoard Mode..." zelk.log || fail "switch notice in the log"
grep -qxF "[XB]-->protover 2" zelk.log || fail "protocol trace in the log"
grep -qxF "Loading start position ... OK." zelk.log || fail "console replies go to the log"
# Only the exact line switches, and only the first argument counts.
run "xboard " quit
expect_line "Error - Unknown Command"
printf 'quit\n' | timeout 5 "$ZELK" x -xboard >out 2>&1
[ $? -eq 2 ] || fail "-xboard as a later argument: not refused"
grep -q "feature" out && fail "-xboard as a later argument switched"

finish
