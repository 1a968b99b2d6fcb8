# PGN databases at the console: open, next game, scan, stepping with "pgn".
. "$(dirname "$0")/lib.bash"

cp "$DATA"/pgn/*.pgn .
count() { grep -cxF -- "$1" norm; }
start_board=" 2|P|P|P|P|P|P|P|P|"

# Nothing open yet.
run "pgn +" "PGNnext" quit
[ "$(count 'Error - No PGN-File open.')" -eq 2 ] || fail "no file open"

# Stepping right after "PGN" begins at the game's start, not at its final position.
run "PGN molinari-bordais-1979.pgn" "pgn +" d "pgn -" d "pgn -" d quit
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"
expect_line " 4| |.| |.|P|.| |.|"
[ "$(count "$start_board")" -eq 2 ] || fail "pgn - back to the start"
[ "$(count '   A B C D E F G H    WHITE TO MOVE  No# 0')" -eq 2 ] || fail "pgn - at the start"
grep -qxF '====> RESULT B' error.log || fail "error.log trace"

# The listing: ply and half-move clock before each move; the final mate is reported.
run "PGN molinari-bordais-1979.pgn" "pgn #" "pgn +" d "pgn n" d quit
expect_line "0, 0: e2e4  WTM WAIT_MV "
expect_line "4, 1: g1e2  WTM WAIT_MV "
expect_line "9, 0: b4d3  WAIT_MV "
expect_line "GAME OVER  BLACK WON  "
expect_line " 3|.| |N|n|.| |P| |"  # + at the end changes nothing
[ "$(count "$start_board")" -eq 1 ] || fail "pgn n"

# Moves typed between the steps take the board off the game: the next step puts it back.
run "PGN molinari-bordais-1979.pgn" "pgn n" "m d2d4" "pgn +" d "m g1f3" "pgn -" d quit
expect_line " 4| |.| |.|P|.| |.|"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"
[ "$(count "$start_board")" -eq 1 ] || fail "pgn - off the game"
grep -q "Board check failed" err && fail "board corrupted by a step off the game"

# A game with a FEN tag starts from its position.
printf '%s\n' '[Event "fen"]' '[FEN "4k3/8/8/8/8/8/4P3/4K3 w - - 0 40"]' '' '40. e4 Kd7 41. e5 *' >fen.pgn
run "PGN fen.pgn" "pgn n" d "pgn +" "pgn +" d "pgn #" quit
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 39"
expect_line " 2| |.| |.|P|.| |.|"
expect_line " 7|.| |.|k|.| |.| |"
expect_line "39, 0: e2e4  WTM WAIT_MV "
expect_line "40, 0: e8d7  WAIT_MV "
expect_line "41, 1: e4e5  WTM WAIT_MV "

# Next games, the end of the file, a failed game skipped by the next "PGNnext".
printf '%s\n' '[White "A"]' '1. e4 1-0' '' '[White "B"]' '1. e4 e5 2. Ke3 0-1' '' \
    '[White "C"]' '1. d4 d5 1/2-1/2' >three.pgn
run "PGN three.pgn" "PGNnext" "PGNnext" "pgn +" d "PGNnext" quit
expect_line "Error - SAN-Move not possible."
expect_line " 4| |.| |P| |.| |.|"
expect_line "Error - No more games in database."

# Scanning: a total, or the first error and no total.
run "PGNscan kasparov-deep-blue-1997.pgn" "PGNnext" quit
expect_line "======================================"
expect_line "TOTAL GAMES READ: 6"
expect_line "Error - No more games in database."
run "PGNscan anastasian-lewis.pgn" "PGNscan uci-moves.pgn" "PGNscan utf8-bom.pgn" "PGN none.pgn" quit
expect_line "Error - Syntax Error in SAN-Move."
expect_line "Error - SAN-Move not possible."
expect_line "TOTAL GAMES READ: 2"
expect_line "Error - File not found."

# The PGN directory of zelk.ini goes in front of the name.
mkdir games && cp molinari-bordais-1979.pgn games/
printf '[Directories]\nPgn_Directory = games/\n' >zelk.ini
run "PGNscan molinari-bordais-1979.pgn" quit
expect_line "TOTAL GAMES READ: 1"

finish
