# Input a hostile user (or a confused front end) may send.
. "$(dirname "$0")/lib.bash"

count() { grep -cxF -- "$1" norm; }

# A side switch and a take-back: the switch is undone, not the move before it.
run "sb 4k3/8/8/8/8/8/8/4K2R w - - 0 1" "m h1h7" "dd S" "undo" d quit
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"
expect_line " 7|.| |.| |.| |.|R|"
expect_line " 1|.| |.| |K| |.| |"
# The same with a check: black may not pass, and the take-back restores the set-up.
run "sb 4k3/8/8/8/8/8/8/4K2R w - - 0 1" "m h1h8" "dd S" "undo" d quit
expect_line "Error - No side switch while in check"
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 0"
expect_line " 8| |.| |.|k|.| |.|"
expect_line " 1|.| |.| |K| |.|R|"
run "m e2e4" "dd S" "undo" "undo" d quit
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 0"
expect_line " 2|P|P|P|P|P|P|P|P|"
expect_line " 7|p|p|p|p|p|p|p|p|"
# The pairs XBoard sends leave no trace; the take-back history survives them.
run "m e2e4" "dd S" "dd S" "m e7e5" "dd S" "dd S" undo undo d quit
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 0"
expect_line " 4| |.| |.| |.| |.|"
# The line that made the sanitizer report an index out of bounds; 1547 is
# the count of the position after 1.Nd4 gxh6.
run "sb r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1" "M Nd4" "m b6d4" \
    undo "m g7h6" "dd S" undo "perft 2" quit
expect_line "NODES       = 1547"

# Material no game reaches is refused; it would overflow the move list.
run "sb QQQQQQnk/Q4Qpp/Q5QQ/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQQ w - - 0 1" d quit
expect_line "Error! FEN String not recognized."
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 0"

# A long game: every ply comes back.
moves=()
for i in $(seq 1 65); do moves+=("m g1f3" "m g8f6" "m f3g1" "m f6g8"); done
undos=()
for i in $(seq 1 260); do undos+=(undo); done
run "${moves[@]}" "${undos[@]}" d quit
expect_line "   A B C D E F G H    WHITE TO MOVE  No# 0"

# CR LF line ends: bare commands work too.
printf 'm e2e4\r\nd\r\nundo\r\nnew\r\nd\r\nquit\r\n' | timeout 20 "$ZELK" >out 2>err
sed 's/^\(ZELK> \)*//' out >norm
grep -q "Unknown Command" out && fail "a command with CR LF was not understood"
[ "$(count "   A B C D E F G H    BLACK TO MOVE  No# 1")" -eq 1 ] || fail "d after m with CR LF"
expect_line "GAME OVER  GAME CANCELED"

# A very long line is read through the buffer: quickly, and skipped whole.
{ head -c 20000000 /dev/zero | tr '\0' 'x'; printf '\nm e2e4\nd\nquit\n'; } |
    timeout 10 "$ZELK" >out 2>err
status=$?
sed 's/^\(ZELK> \)*//' out >norm
[ "$status" -eq 0 ] || fail "long line: exit status $status"
grep -q "skipped" err || fail "long line: no note"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"

# A FEN file of unbounded size: only a bounded first line is read.
printf '%s\n' 'sb "/dev/zero"' d quit | timeout 3 "$ZELK" >out 2>err
status=$?
sed 's/^\(ZELK> \)*//' out >norm
[ "$status" -eq 0 ] || fail "/dev/zero: exit status $status"
expect_line "Error! FEN String not recognized."
printf '4k3/8/8/8/8/8/8/4K2R b K - 0 1\r\n' >crlf.fen
run 'sb "crlf.fen"' d quit
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 0"
# Without the closing quote the name runs to the end of the line.
run 'sb "crlf.fen' d quit
expect_line "Opening crlf.fen ... OK."
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 0"
# Junk after the move number.
run "sb 4k3/8/8/8/8/8/8/4K2R w K - 0 1xyz" "sb 4k3/8/8/8/8/8/8/4K2R w K - 0 1 extra" quit
[ "$(count "Error! FEN String not recognized.")" -eq 2 ] || fail "junk after the move number"

# Repetition: with the castling rights gone the position stands here only twice.
run "M e4" "M e5" "M Ke2" "M Ke7" "M Ke1" "M Ke8" "M Ke2" "M Ke7" "M Ke1" "M Ke8" quit
grep -q "REMIS" out && fail "two occurrences taken for a threefold repetition"
run "M e4" "M e5" "M Ke2" "M Ke7" "M Ke1" "M Ke8" "M Ke2" "M Ke7" "M Ke1" "M Ke8" "M Ke2" \
    "M Ke7" quit
expect_line "GAME OVER  REMIS  "
# King and two knights against king: a mate can still arise, the game goes on.
run "sb 4k3/8/8/8/8/8/8/2N1K1N1 w - - 0 1" "M Nd3" quit
grep -q "GAME OVER  REMIS" out && fail "KNN against K declared drawn"
finish
