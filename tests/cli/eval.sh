# "dd" as a user reads the evaluation, the killers and the table statistics.
. "$(dirname "$0")/lib.bash"

# The evaluator is built after the controller at start-up.
run quit
awk '/^#Controller ready/ {c=NR} /^#Initializing Eval/ {i=NR} /^#Eval ready/ {r=NR}
     END {exit !(c && i > c && r > i)}' out || fail "start-up order of the evaluator"

run "dd e" quit
expect_line "SCORE = 0"
expect_line "nWhitePawns   = 8 --- bBlackPawns   = 8"
expect_line "nWhitePieces  = 16 --- bBlackPieces  = 16"
# The score line is for the console only.
grep -q "SCORE = " zelk.log && fail "dd e score written to the log"

run "dd h" quit
for line in "TT-STATISTIC" "INSERT->FREE     : 0" "FOUND [0] : 0" "PAWN TT STATISTIC" \
    "NUMBER OF INSERTS: 0" "FOUND            : 0" "NOT FOUND        : 0"; do
    expect_line "$line"
    grep -qxF -- "$line" zelk.log || fail "dd h line not logged: $line"
done

run "dd k" quit
[ "$(grep -cE '^[0-9]+\) a8a8  a8a8$' norm)" -eq 512 ] || fail "dd k: 512 empty killer lines"
expect_line "511) a8a8  a8a8"

# No argument or an unknown letter does nothing and reports nothing.
run "dd" "dd x" "dd E" quit
grep -q "Error" out && fail "dd with no or an unknown letter reported an error"
[ "$(grep -c 'ZELK> ' out)" -ge 1 ] || fail "no prompt"
finish
