# Moves, take-backs and set-ups typed at the console.
. "$(dirname "$0")/lib.bash"

count() { grep -cxF -- "$1" norm; }
no_errors() { ! grep -q 'Error' out || fail "unexpected error in: $*"; }

# Coordinate moves: a legal one, an impossible one, bad syntax, trailing text.
run "m e2e4" d quit
no_errors "m e2e4"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"
expect_line " 4| |.| |.|P|.| |.|"
expect_line " 2|P|P|P|P| |P|P|P|"

run "m e2e5" "m e2" "m i2i4" "m" "m e2e4xyz" d quit
expect_line "Error - Illegal move."
[ "$(count 'Error - Illegal syntax')" -eq 3 ] || fail "m syntax errors"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"
expect_line " 4| |.| |.|P|.| |.|"

# Promotions in either case; without a letter the pawn becomes a queen.
promo="sb 8/4P3/8/8/8/8/k7/4K3 w - - 0 1"
run "$promo" "m e7e8q" d "$promo" "m e7e8Q" d "$promo" "m e7e8" d "$promo" "m e7e8n" d quit
no_errors promotions
[ "$(count ' 8| |.| |.|Q|.| |.|')" -eq 3 ] || fail "queen promotions"
expect_line " 8| |.| |.|N|.| |.|"

# A move that leaves the king in check.
run "sb 4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1" "m e2c3" d quit
expect_line "Error - Illegal move -- would be check!"
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 0"

# SAN moves: a legal one, one that is not possible, an ambiguous one.
run "M Nf3" d "M Nf6" "sb 4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1" "M Nd2" "M Nbd2" d quit
expect_line " 3|.| |.| |.|N|.| |"
[ "$(count 'Error - Illegal syntax')" -eq 2 ] || fail "M errors"
expect_line " 2| |.| |N| |.| |.|"

# undo at the start does nothing and says nothing; after a move it restores the start.
run undo quit
no_errors undo
grep -qxF 'ZELK> ZELK> GAME OVER  GAME CANCELED' out || fail "undo at the start printed something"
run "m d2d4" undo undo d quit
no_errors "undo after a move"
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 0"
expect_line " 2|P|P|P|P|P|P|P|P|"

# After a set-up at move 30, undo takes back only what was played since.
run "sb 4k3/8/8/8/8/8/4P3/4K3 w - - 0 30" "m e2e4" undo undo d quit
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 29"
expect_line " 2| |.| |.|P|.| |.|"

# setboard from a quoted file name, with a blank in it, and from a missing file.
printf '%s\n' "4k3/8/8/8/8/8/8/R3K3 b Q - 0 1" "not read" >"my pos.fen"
run "sb \"my pos.fen\"" d quit
expect_line "Opening my pos.fen ... OK."
expect_line "Setting up FEN position ... OK."
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 0"
# The FEN directory of zelk.ini goes in front of the name.
mkdir fens && mv "my pos.fen" fens/
printf '[Directories]\nFen_Directory = fens/\n' >zelk.ini
run "sb \"my pos.fen\"" d quit
expect_line "Opening fens/my pos.fen ... OK."
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 0"
rm zelk.ini
run "m e2e4" "sb \"missing.fen\"" "sb nonsense" "setboard 9/8/8/8/8/8/8/8 w - - 0 1" d quit
expect_line "Opening missing.fen ... Error!"
[ "$(count 'Error! FEN String not recognized.')" -eq 3 ] || fail "bad FEN message count"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"
expect_line " 4| |.| |.|P|.| |.|"

# Short games to mate (and a stalemate): the result line; after mate no move is accepted.
run "m f2f3" "m e7e5" "M g4" "M Qh4#" "m a2a3" quit
expect_line "GAME OVER  BLACK WON  "
expect_line "Error - Illegal move -- would be check!"
run "M e4" "M e5" "M Bc4" "M Nc6" "M Qh5" "M Nf6" "M Qxf7#" quit
no_errors "scholar's mate"
expect_line "GAME OVER  WHITE WON  "
run "sb 7k/8/8/8/8/8/6Q1/K7 w - - 0 1" "M Qg6" quit
expect_line "GAME OVER  REMIS  "

# Hostile input: overlong text, empty arguments, garbage bytes. The program must survive.
long=$(head -c 200000 /dev/zero | tr '\0' 'N')
garbage=$(printf 'e2\x01\xff\xfe\x80e4')
run "M $long" "m $long" "sb $long" "M" "m" "sb" "sb \"" "M $garbage" "m $garbage" \
    "sb $garbage" "sb \"$long\"" d quit
[ "$status" -eq 0 ] || fail "hostile input: exit status $status"
expect_line "Bye."
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 0"

finish
