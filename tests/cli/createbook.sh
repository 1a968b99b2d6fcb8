# Building an opening book at the console and playing from it.
. "$(dirname "$0")/lib.bash"

mkdir games books
printf '%s\n' '[White "A"]' '[Black "B"]' '[Result "1-0"]' '1. e4 e5 2. Nf3 1-0' '' \
    '[White "C"]' '1. e4 c5 1/2-1/2' >games/two.pgn
printf '[Directories]\nPgn_Directory = games/\nBook_Directory = books/\n' >zelk.ini

run "createbook two.pgn two.bin 3" quit
expect_line "GAME : 1   A B 1-0"
expect_line " e2e4[+] e7e5 g1f3[+]"
expect_line "GAME : 2   C"
expect_line " e2e4[+] c7c5[+]"
expect_line "Creating opening book books/two.bin succesful."
expect_line "NUMBER OF GAMES       : 2"
expect_line "NUMBER OF POSITIONS   : 4"
[ "$(stat -c %s books/two.bin)" -eq 36 ] || fail "three records"

# From the start the book knows only 1. e4.
run "loadbook two.bin" new go d quit
expect_line "Using opening book books/two.bin."
expect_line " 4| |.| |.|P|.| |.|"

run "createbook two.pgn" "createbook two.pgn x.bin 0" "createbook none.pgn x.bin 5" \
    "createbook two.pgn nodir/x.bin 5" quit
expect_line "Error - Not enough parameters."
expect_line "Error - depth not in range."
expect_line "Error - File not found."
expect_line "ERROR: Could not create bookfile."
finish
