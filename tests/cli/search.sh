# Searching at the console: go, analyze, dd i/m, the clock and switch commands.
# Every search here ends at its first time check, because more input waits.
. "$(dirname "$0")/lib.bash"

count() { grep -cxF -- "$1" norm; }

# Search switches: the listing, turning off, a bad letter, a missing sign.
run sset "sset n-e-" "sset ?+" "sset n" "sset f" "sset e+ n+f-" quit
[ "$(count '- Extensions         : on')" -eq 2 ] || fail "sset listing"
expect_line "- Nullmoves          : off"
expect_line "- Ext.Futil.Pruning  : off"
expect_line "Error - Illegal parameter ?"
expect_line "Error - Illegal syntax for setting nullmove option."
expect_line "Error - Illegal syntax for setting razoring option."
# sset's own n, e and f are not feature letters: the features keep theirs.
run "sset n-e-f-" "sset j-I+" quit
expect_line "- Cont. history      j: on"
expect_line "- Cont. history      j: off"
expect_line "- Improving eval     I: on"

# Clock commands refuse what they cannot use.
run "level -1 5 0" "level 40 0:00 0" "level 40 5 -1" "time 0" "time abc" "st 0" "st -3" quit
expect_line "Error - Illegal value for number of moves."
[ "$(count 'Error - Illegal value for timecontrol.')" -eq 3 ] || fail "timecontrol errors"
expect_line "Error - Illegal value for increment."
[ "$(count 'Error - Illegal value for time.')" -eq 2 ] || fail "st errors"
run "level 40 5 0" "level 0 2:30 12" "time 500" "st 10" quit
grep -q "Error" out && fail "valid clock settings refused"

# A short game against the engine that ends in mate, then nothing left to play.
run "sb 6k1/5ppp/8/8/8/8/5PPP/R5K1 b - - 0 1" "m g8h8" go go d quit
expect_text "GAME OVER  WHITE WON"
expect_text "SCORE               = 99999, MOVE = a1a8 (PONDER-MOVE = ---)"
[ "$(grep -c 'SCORE               =' out)" -eq 1 ] || fail "a search in a finished game"
expect_line " 8|R|.| |.| |.| |k|"

# The thinking line of the console: depth, mark, time, score, nodes, the moves.
grep -qE '^ 1\.   [0-9]+\.[0-9]{2} 999\.99 +[0-9]+ 1\.Ra8# $' norm || fail "console thinking line"

# Mate in two, the engine and the user moving in turn.
run "sb r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1" go "m e7d8" go quit
expect_text "SCORE               = 99997, MOVE = d5d8 (PONDER-MOVE = e7d8)"
expect_text "SCORE               = 99999, MOVE = e1e8 (PONDER-MOVE = ---)"
expect_text "GAME OVER  WHITE WON"

# Resigning after three searches at -600 or worse; the move is still played.
run "sb 4k3/8/8/8/8/8/8/QR2K3 b - - 0 1" go undo go undo go d quit
expect_text "GAME OVER  BLACK RESIGNS"
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 1"

# dd i plays one move at once; dd m lists the moves with their scores.
run "dd i" d "dd m" quit
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"
expect_line "MOVES"
[ "$(grep -c ' SCORE=' out)" -eq 20 ] || fail "dd m listing"

# Stalemate: neither go nor dd i plays anything (no null move).
run "sb 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1" go "dd i" d quit
grep -q "Nodes" out && fail "search in a stalemate"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 0"

# Analysis ends when the next line arrives, and that line is then executed.
run a d quit
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 0"
expect_text "Bye."

finish
