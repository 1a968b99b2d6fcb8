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

# After a set-up: the score from the side to move's view (reference rows of eval.tsv,
# which hold the classic evaluation).
run "sset c+" "sb 4k3/8/8/1N3N2/8/1N3N2/8/4K3 w - - 0 1" "dd e" \
    "sb r3k2r/ppq1bpp1/2p2nn1/7p/3N3P/2P3P1/PP2QPB1/R1B1K2R b KQkq - 0 17" "dd e" quit
[ "$(grep -c '^SCORE = ' norm)" -eq 2 ] || fail "two dd e scores"
expect_line "SCORE = 1317"
expect_line "SCORE = 2"
expect_line "nWhiteKnights = 4 --- bBlackKnights = 0"
# "dd S" gives the move to the other side: the score changes sign; twice restores it.
run "sset c+" "sb 4k3/8/8/1N3N2/8/1N3N2/8/4K3 w - - 0 1" "dd S" "dd e" "dd S" "dd e" quit
[ "$(grep '^SCORE = ' norm | tr '\n' ' ')" = "SCORE = -1317 SCORE = 1317 " ] || fail "dd S"

# White's check evasions, listed with their fields; nothing when Black is in check.
run "sb 4k3/8/8/8/8/8/3q4/4K3 w - - 0 1" "dd K" quit
dashes=$(printf '%054d' 0 | tr 0 -)
[ "$(grep -cxF -- "$dashes" norm)" -eq 2 ] || fail "dd K frame"
expect_line "MOVES"
expect_line "e1f1 PIECE: 6 CAP_PIECE: 0 PROM_PIECE: 2 "
expect_line "e1d2 PIECE: 6 CAP_PIECE: 5 PROM_PIECE: 2 CAP "
[ "$(grep -c '^e1' norm)" -eq 2 ] || fail "dd K: two evasions"
run "sb 4k3/3Q4/8/8/8/8/8/4K3 b - - 0 1" "dd K" quit
grep -q "MOVES" norm && fail "dd K printed with black to move"

# No argument or an unknown letter does nothing and reports nothing.
run "dd" "dd x" "dd E" quit
grep -q "Error" out && fail "dd with no or an unknown letter reported an error"
[ "$(grep -c 'ZELK> ' out)" -ge 1 ] || fail "no prompt"
finish
