# zelk.log mirrors the console from the banner on, without the start-up lines.
. "$(dirname "$0")/lib.bash"

echo "stale content" >zelk.log
run d nonsense quit
grep -q "stale content" zelk.log && fail "log not emptied at start"
grep -qxF "# VERSION: 0.19" zelk.log || fail "banner not logged"
grep -q "^#Initializing" zelk.log && fail "start-up lines logged"
grep -qxF "ZELK> d" zelk.log || fail "prompt and typed line not logged"
grep -qxF "ZELK> nonsense" zelk.log || fail "typed line not logged"
grep -qxF "Error - Unknown Command" zelk.log || fail "error reply not logged"
grep -qF "WHITE TO MOVE  No# 0" zelk.log || fail "board picture not logged"
grep -qxF "Bye." zelk.log || fail "goodbye not logged"
# The console itself shows no echo of the typed line.
grep -qxF "d" out && fail "typed line echoed on the console"
grep -q "^#Initializing board" out || fail "start-up lines on the console"
# A log that cannot be created leaves the console working.
rm -f zelk.log && mkdir zelk.log
run "d" "quit"
grep -qF "WHITE TO MOVE  No# 0" out || fail "no board without a log file"
grep -qxF "Bye." norm || fail "no goodbye without a log file"
finish
